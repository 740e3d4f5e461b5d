/*
 * Reads the text in one pass: spaces, sign, prefix, then digits up to the end. StrToInt adds only
 * the exception.
 */
#include "platform/core/StrToInt.h"

#include "platform/core/Exceptions.h"

std::optional<qint32> TryStrToInt(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Refuses empty text, and a sign or prefix with no digits after it, such as "-" or "$".
    if (i == n)
        return std::nullopt;

    quint64 value = 0;
    // A negative decimal may go one further than a positive one, so "-2147483648" passes and
    // "2147483648" does not.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<quint64>(digit);
        // Checked at each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > limit)
            return std::nullopt;
    }
    const auto magnitude = static_cast<quint32>(value);
    // Negating as unsigned is defined even for 2147483648. "$FFFFFFFF" gives -1, and "-$FFFFFFFF"
    // gives 1.
    return static_cast<qint32>(negative ? 0u - magnitude : magnitude);
}

qint32 StrToInt(const QString& text) {
    if (const auto value = TryStrToInt(text))
        return *value;
    throw EConvertError(QStringLiteral("''%1'' is not a valid integer value").arg(text));
}

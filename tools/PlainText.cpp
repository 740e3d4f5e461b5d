/*
 * Tests text one UTF-16 unit at a time against fixed ranges, which hold no surrogates, so
 * characters beyond U+FFFF pass whole.
 */
#include "tools/PlainText.h"

namespace PlainText {

bool IsControl(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x061c || u == 0x200e || u == 0x200f ||
           (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069);
}

QString Escaped(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c != u'\n' && c != u'\t' && IsControl(c))
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QChar FirstControl(const QString& text) {
    for (const QChar c : text)
        if (IsControl(c))
            return c;
    return QChar();
}

} // namespace PlainText

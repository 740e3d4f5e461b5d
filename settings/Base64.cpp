/*
 * Decodes Base64 in two steps: the length is worked out from the character count and the trailing
 * "=", then whole groups of four are decoded and cut off at that length. Base64DecodeBytes sizes
 * its buffer with the same function that limits Base64DecodeInto's writes, so the two must keep
 * agreeing. Base64WellFormed is a separate strict check that the decoders do not call.
 */
#include "settings/Base64.h"

#include "platform/core/AnsiCodePage.h"

#include <array>

namespace {

// Values for the codes "+" (0x2B) to "z" (0x7A); every other code is worth 0.
constexpr uint8_t kFirst = 0x2B;
constexpr uint8_t kLast = 0x7A;

constexpr auto kTable = [] {
    // Zero-filled, so a code inside the range but outside the alphabet, such as "=", is worth 0.
    std::array<uint8_t, kLast - kFirst + 1> table{};
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (uint8_t v = 0; v < 64; ++v)
        table[static_cast<uint8_t>(alphabet[v]) - kFirst] = v;
    return table;
}();

uint32_t Value(uint8_t c) {
    return c >= kFirst && c <= kLast ? kTable[c - kFirst] : 0;
}

} // namespace

Base64Length Base64DecodedLength(const uint8_t* bytes, uint32_t n) {
    // Each term rounds down: n = 4 gives 2 + 1 = 3, n = 6 gives 3 + 1 = 4.
    const uint32_t estimate = (n >> 1) + (n >> 2);
    uint32_t length = estimate;
    if (estimate == 0)
        return {0, 0};
    for (uint32_t i = n; i > 0 && bytes[i - 1] == '='; --i) {
        if (length == 0)
            break;
        --length;
    }
    return {length, estimate};
}

uint32_t Base64DecodeInto(const uint8_t* bytes, uint32_t n, uint8_t* out) {
    const Base64Length size = Base64DecodedLength(bytes, n);
    const uint32_t padding = size.estimate - size.length;
    const uint32_t groups = n / 4;
    uint32_t written = 0;
    auto put = [&](uint8_t b) {
        // Padding of more than three reaches back past the last group: "AAAA====" has length 6 - 4
        // = 2, so the first group's third byte is dropped here.
        if (written < size.length)
            out[written++] = b;
    };
    for (uint32_t g = 0; g < groups; ++g) {
        uint32_t v = 0;
        for (uint32_t k = 0; k < 4; ++k)
            v = (v << 6) | Value(bytes[g * 4 + k]);
        // Only the last whole group gives up bytes to padding: "QQ==" yields 3 - 2 = 1.
        const uint32_t count = g + 1 < groups ? 3 : (padding >= 3 ? 0 : 3 - padding);
        const uint8_t triple[3] = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                                   static_cast<uint8_t>(v)};
        for (uint32_t k = 0; k < count; ++k)
            put(triple[k]);
    }
    return size.length;
}

QByteArray Base64DecodeBytes(const QByteArray& text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.constData());
    const auto n = static_cast<uint32_t>(text.size());
    QByteArray decoded(Base64DecodedLength(bytes, n).length, '\0');
    Base64DecodeInto(bytes, n, reinterpret_cast<uint8_t*>(decoded.data()));
    return decoded;
}

QString Base64DecodeText(const QByteArray& text, unsigned codePage, bool* garbled) {
    QString display = AnsiToDisplay(Base64DecodeBytes(text), codePage);
    // Looked for before the cut at the NUL, so that bytes behind it count too.
    if (garbled)
        *garbled = display.contains(QChar(0xFFFD));
    if (const auto nul = display.indexOf(QChar(u'\0')); nul >= 0)
        display.truncate(nul);
    return display;
}

QString Base64DecodeText(const QByteArray& text) {
    return Base64DecodeText(text, AnsiCodePage());
}

bool Base64WellFormed(QStringView text) {
    if (text.size() % 4 != 0)
        return false;
    qsizetype end = text.size();
    // Skips two "=" at most; a third stays in the range checked below and fails there. Empty text
    // passes.
    while (end > 0 && text.size() - end < 2 && text[end - 1] == u'=')
        --end;
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
              c == u'+' || c == u'/'))
            return false;
    }
    return true;
}

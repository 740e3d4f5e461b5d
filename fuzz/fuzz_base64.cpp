// Decoding never writes past the computed length, and well-formed input decodes exactly as a
// standard decoder does.
#include "settings/Base64.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <vector>

// Picks the inputs on which both decoders must agree: whole groups of four, the standard alphabet,
// and at most two "=" at the end. Empty input passes.
static bool WellFormed(const QByteArray& s) {
    if (s.size() % 4 != 0)
        return false;
    qsizetype pad = 0;
    while (pad < s.size() && s[s.size() - 1 - pad] == '=')
        ++pad;
    if (pad > 2)
        return false;
    // An "=" before the padding fails here: "A=AA" has no trailing "=", so its second character is
    // checked and refused.
    for (qsizetype i = 0; i < s.size() - pad; ++i) {
        const char c = s[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '+' || c == '/'))
            return false;
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto n = static_cast<uint32_t>(size);
    const Base64Length length = Base64DecodedLength(data, n);
    if (length.length > length.estimate)
        abort();
    // Exactly sized heap buffer: AddressSanitizer reports any write past it.
    std::vector<uint8_t> out(length.length);
    // The buffer has no spare byte, so the announced length must hold for malformed input too, not
    // just be an upper bound.
    if (Base64DecodeInto(data, n, out.data()) != length.length)
        abort();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (WellFormed(input)) {
        const auto reference =
            QByteArray::fromBase64Encoding(input, QByteArray::AbortOnBase64DecodingErrors);
        if (!reference ||
            QByteArray(reinterpret_cast<const char*>(out.data()), out.size()) != *reference)
            abort();
    }
    // The result is dropped: this call only has to survive any input.
    Base64DecodeText(input, 936);
    return 0;
}

// The integer conversion against a plain reference parser of the same rules.
#include "platform/core/StrToInt.h"

#include <cstdlib>
#include <optional>
#include <string>

// Consumes spaces, one sign, one base prefix and then digits, in that order; nullopt means
// refused. Only leading spaces are skipped, so "12 " fails the digit check.
static std::optional<int32_t> Reference(const std::string& s) {
    size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos)
        return std::nullopt;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-')
        negative = s[i++] == '-';
    int base = 10;
    // At the end of the text compare sees an empty rest and doesn't throw. A lone "0" is no prefix
    // and stays a decimal digit.
    if (s.compare(i, 2, "0x") == 0 || s.compare(i, 2, "0X") == 0)
        base = 16, i += 2;
    else if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X'))
        base = 16, i += 1;
    const std::string digits = s.substr(i);
    if (digits.empty())
        return std::nullopt;
    for (char c : digits)
        if (!(base == 16 ? isxdigit(static_cast<unsigned char>(c))
                         : isdigit(static_cast<unsigned char>(c))))
            return std::nullopt;
    // Leading zeros do not count towards the size; anything longer than 16 digits is too big.
    const size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
    // Sixteen digits fit 64 bits in either base, so stoull can't throw for range.
    if (significant.size() > 16)
        return std::nullopt;
    const unsigned long long v = std::stoull(significant, nullptr, base);
    // Hexadecimal may fill all 32 bits and wraps: "$FFFFFFFF" gives -1, "-$FFFFFFFF" gives 1.
    if (base == 16) {
        if (v > 0xFFFFFFFFull)
            return std::nullopt;
        const auto m = static_cast<uint32_t>(v);
        return static_cast<int32_t>(negative ? 0u - m : m);
    }
    // The negative side reaches one further: "-2147483648" is taken, "2147483648" refused.
    if (v > (negative ? 2147483648ull : 2147483647ull))
        return std::nullopt;
    return static_cast<int32_t>(negative ? -static_cast<long long>(v) : static_cast<long long>(v));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string s(reinterpret_cast<const char*>(data), size);
    if (TryStrToInt(QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()))) !=
        Reference(s))
        abort();
    return 0;
}

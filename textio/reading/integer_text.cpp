// Integer value texts: an optional sign and decimal digits, or a based
// integer such as 16#FF.
#include "reading/integer_text.h"

#include "characters/control_characters.h"

namespace textio {
namespace {

constexpr std::int64_t INT32_LIMIT = 2147483647;
constexpr std::int64_t PATTERN_LIMIT = 4294967295;

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 99;
}

// The digits after the number sign, in `base`. Outside base 10 the value
// may use all 32 bits and is stored as its bit pattern.
std::optional<ErrorNumber> convertBased(std::string_view digits, std::int64_t base, bool negative,
                                        std::int32_t& value) {
    if (base == 0) base = 16;
    if (base < 2 || base > 36) return ErrorNumber::BASE_OUT_OF_RANGE;
    const std::int64_t limit = base == 10 ? INT32_LIMIT : PATTERN_LIMIT;
    std::int64_t magnitude = 0;
    for (char c : digits) {
        if (c == '#') return ErrorNumber::SECOND_NUMBER_SIGN;
        int digit = digitValue(c);
        if (digit >= base) return ErrorNumber::INVALID_INTEGER;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) return ErrorNumber::INTEGER_OUT_OF_RANGE;
    }
    std::uint32_t pattern = static_cast<std::uint32_t>(magnitude);
    if (negative) pattern = 0u - pattern;
    value = static_cast<std::int32_t>(pattern);
    return std::nullopt;
}

}  // namespace

std::optional<ErrorNumber> convertInteger(std::string_view text, std::int32_t& value) {
    // Every other spelling has its magnitude held to 2147483647 before the
    // sign applies, so the one value whose magnitude is beyond that is
    // taken in exactly this spelling: -02147483648, or a based form of it,
    // is error 6100.
    if (text == "-2147483648") {
        value = INT32_MIN;
        return std::nullopt;
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > INT32_LIMIT) return ErrorNumber::INTEGER_OUT_OF_RANGE;
        } else if (c == '\0' || c == CTRL_Z) {
            break;  // the rest of the text is ignored
        } else if (c == '#') {
            return convertBased(text.substr(i + 1), magnitude, negative, value);
        } else {
            return ErrorNumber::INVALID_INTEGER;
        }
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return std::nullopt;
}

}  // namespace textio

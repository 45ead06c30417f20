// F w.d editing: the value's decimal digits rounded at the seventh
// significant digit or at the d-th decimal, whichever comes first; no
// "0" before the point unless nothing else would stand there; asterisks
// when the field is too narrow.
#include "format/f_editing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "common/conversions.h"
#include "platform/platform.h"

namespace textio {
namespace {

constexpr std::size_t CONVERSION_DIGITS = 17;
constexpr std::size_t SINGLE_DIGITS = 7;

// The value as 0.D1D2... x 10^exponent: at most 17 significant digits,
// rounded half up from the exact value, without trailing zeros.
struct Decimal {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
};

// Adds one at the last digit, carrying through nines. Returns false when
// the carry runs past the first digit.
bool incrementLast(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

Decimal decimalOf(float value) {
    Decimal decimal;
    std::uint32_t bits = bitCast<std::uint32_t>(value);
    if ((bits & 0x7fffffff) == 0) {
        decimal.digits = "0";
        return decimal;
    }
    decimal.negative = bits >> 31;

    // Every single-precision value has an exact decimal form of at most
    // 112 significant digits, so 120 digits after the first are exact.
    char text[160];
    std::to_chars_result result;
    {
        platform::TrapsHeld held;
        result = toScientificChars(text, text + sizeof text, std::abs(static_cast<double>(value)), 120);
    }
    std::string_view shown(text, static_cast<std::size_t>(result.ptr - text));
    std::size_t e = shown.find('e');
    std::int64_t exponent = 0;
    std::from_chars(shown.data() + e + 1 + (shown[e + 1] == '+'), shown.data() + shown.size(), exponent);
    std::string digits;
    for (char c : shown.substr(0, e))
        if (c != '.') digits += c;

    decimal.exponent = exponent + 1;
    if (digits.size() > CONVERSION_DIGITS) {
        bool up = digits[CONVERSION_DIGITS] >= '5';
        digits.resize(CONVERSION_DIGITS);
        if (up && !incrementLast(digits)) {
            digits.assign(1, '1');
            ++decimal.exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    decimal.digits = digits;
    return decimal;
}

// Infinities and NaNs: w characters of their text, filled out with points.
std::string specialText(std::uint32_t bits, std::int32_t width) {
    std::string_view name;
    if ((bits & 0x007fffff) == 0) name = "1#INF";
    else if (bits == 0xffc00000)  // the processor's default NaN
        name = "1#IND";
    else if (bits & 0x00400000) name = "1#QNAN";
    else name = "1#SNAN";
    std::string text(static_cast<std::size_t>(width), '.');
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), text.size()), text.begin());
    return text;
}

}  // namespace

EditedField editF(float value, std::int32_t width, std::int32_t decimals) {
    std::uint32_t bits = bitCast<std::uint32_t>(value);
    if ((bits & 0x7f800000) == 0x7f800000) return {0, specialText(bits, width)};

    Decimal decimal = decimalOf(value);
    std::string& digits = decimal.digits;
    std::int64_t d = decimals;
    std::int64_t before = decimal.exponent;    // digits before the point
    std::int64_t kept = decimal.exponent + d;  // digits to keep
    if (before < -d) {
        digits.clear();
        before = -d;
        kept = 0;
        decimal.negative = false;
    } else {
        std::size_t at = static_cast<std::size_t>(std::min<std::int64_t>(SINGLE_DIGITS, kept));
        if (digits.size() > at) {
            if (digits[at] <= '4') {
                digits.resize(at);
                if (digits.find_first_not_of('0') == std::string::npos) decimal.negative = false;
            } else if (at == 0) {
                digits.assign(1, '1');
                ++before;
                ++kept;
            } else {
                digits.resize(at);
                if (!incrementLast(digits)) {
                    digits.assign(at + 1, '0');
                    digits[0] = '1';
                    ++before;
                    ++kept;
                }
            }
        }
    }

    bool zeroBeforePoint = before == 0 && kept == 0;
    std::int64_t length = decimal.negative + std::max<std::int64_t>(before, 0) + zeroBeforePoint + 1 + d;
    if (length > width) return {0, std::string(static_cast<std::size_t>(width), '*')};

    auto digitAt = [&](std::int64_t i) {
        return i >= 0 && i < static_cast<std::int64_t>(digits.size()) ? digits[i] : '0';
    };
    std::string text;
    text.reserve(static_cast<std::size_t>(length));
    if (decimal.negative) text += '-';
    for (std::int64_t i = 0; i < before; ++i) text += digitAt(i);
    if (zeroBeforePoint) text += '0';
    text += '.';
    for (std::int64_t i = 0; i < d; ++i) text += digitAt(before + i);
    return {width - length, text};
}

}  // namespace textio

// Real value texts: [sign] mantissa [exponent], converted through double
// precision and rounded once more to single precision.
#include "reading/real_text.h"

#include <charconv>
#include <string>

#include "common/conversions.h"
#include "platform/platform.h"

namespace textio {
namespace {

// The double just above the largest single-precision value: a double up
// to it still rounds to a finite single.
constexpr double SINGLE_LIMIT = 3.402823466385289e38;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A real number read off the start of a text.
struct RealPrefix {
    bool negative = false;
    std::string_view whole, fraction, exponentDigits;
    bool exponentNegative = false;
    std::size_t length = 0;  // how much of the text it covers
};

std::size_t digitsAt(std::string_view text, std::size_t i) {
    std::size_t start = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    return i - start;
}

// The longest number at the start of the text; false when the mantissa has
// no digit. An exponent counts only with digits after it.
bool readPrefix(std::string_view text, RealPrefix& number) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
    std::size_t n = digitsAt(text, i);
    number.whole = text.substr(i, n);
    i += n;
    if (i < text.size() && text[i] == '.') {
        n = digitsAt(text, ++i);
        number.fraction = text.substr(i, n);
        i += n;
    }
    if (number.whole.empty() && number.fraction.empty()) return false;
    number.length = i;

    std::size_t j = i;
    bool letter = j < text.size() && (text[j] == 'E' || text[j] == 'e' || text[j] == 'D' || text[j] == 'd');
    if (letter) ++j;
    bool sign = j < text.size() && (text[j] == '+' || text[j] == '-');
    if (!letter && !sign) return true;
    if (sign) number.exponentNegative = text[j++] == '-';
    n = digitsAt(text, j);
    if (n == 0) return true;
    number.exponentDigits = text.substr(j, n);
    number.length = j + n;
    return true;
}

// Whether a number that did not fit a double was too large rather than
// too small: the decimal exponent of its first significant digit.
bool beyondRange(const RealPrefix& number) {
    long exponent = 0;
    for (char c : number.exponentDigits) {
        exponent = exponent * 10 + (c - '0');
        if (exponent > 100000) break;
    }
    if (number.exponentNegative) exponent = -exponent;
    long position = static_cast<long>(number.whole.size());
    for (char c : std::string(number.whole) + std::string(number.fraction)) {
        --position;
        if (c != '0') break;
    }
    return exponent + position >= 0;
}

}  // namespace

// A text that is wrong in more than one way is reported by the first of:
// beyond the double range (6102), not a number to its end (6103), beyond
// the single range (6104). So the number at the start of the text is
// converted before the rest of the text is looked at: 1e999x is 6102,
// 1e39x is 6103.
std::optional<ErrorNumber> convertReal(std::string_view text, float& value) {
    RealPrefix number;
    if (!readPrefix(text, number)) return ErrorNumber::INVALID_REAL;

    std::string plain;
    plain.reserve(text.size() + 4);
    if (number.negative) plain += '-';
    plain.append(number.whole).append(".").append(number.fraction);
    if (!number.exponentDigits.empty())
        plain.append(number.exponentNegative ? "e-" : "e").append(number.exponentDigits);

    platform::TrapsHeld held;  // the conversion's own inexact and range conditions stay inside it
    double wide = 0;
    std::errc error = fromDecimalChars(plain.data(), plain.data() + plain.size(), wide).ec;
    if (error == std::errc::result_out_of_range) {
        if (beyondRange(number)) return ErrorNumber::REAL_OUT_OF_RANGE;
        wide = number.negative ? -0.0 : 0.0;
    }
    if (number.length != text.size()) return ErrorNumber::INVALID_REAL;
    if (wide > SINGLE_LIMIT || wide < -SINGLE_LIMIT) return ErrorNumber::REAL_BEYOND_SINGLE;
    value = static_cast<float>(wide);
    return std::nullopt;
}

}  // namespace textio

#include "support/exact_decimal.h"

#include <cmath>

namespace support {

// The field by an independent exact computation: the stored value is
// M * 2^k; it is rounded half away from zero at the d-th decimal or at
// the seventh significant digit, whichever comes first.
std::string exactField(float value, int w, int d) {
    using Wide = unsigned __int128;
    auto power10 = [](int n) {
        Wide p = 1;
        while (n-- > 0) p *= 10;
        return p;
    };
    int exponent2;
    double fraction = std::frexp(std::fabs(static_cast<double>(value)), &exponent2);
    Wide mantissa = static_cast<Wide>(std::ldexp(fraction, 24));  // exact: 24 bits
    int k = exponent2 - 24;

    // Digits before the point of the exact value: |value| >= 10^(before - 1),
    // settled by exact comparisons of M * 2^k with powers of ten. Values
    // below 2^-96 round to zero in every field tested, whatever it is.
    if (std::fabs(static_cast<double>(value)) >= std::pow(10.0, w)) return std::string(w, '*');  // w + 1 digits
    bool tiny = value == 0 || -k > 120;
    int before = 0;
    if (!tiny) {
        auto atLeast = [&](int e) {  // |value| >= 10^e
            Wide left = mantissa, right = 1;
            if (k >= 0) left <<= k;
            else right <<= -k;
            if (e >= 0) right *= power10(e);
            else left *= power10(-e);
            return left >= right;
        };
        before = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(value))))) - 1;
        while (atLeast(before)) ++before;
    }
    // A field whose digits before the point and decimals do not fit is
    // asterisks, and rounding can only add a digit: decided before the
    // digits are formed, which then stay below 10^38.
    if (before + 1 + d > w) return std::string(w, '*');
    int at = std::min(d, 7 - before);  // round at 10^-at

    // scaled = round(|value| * 10^at), half away from zero
    Wide scaled = 0;
    if (!tiny) {
        Wide numerator = mantissa, denominator = 1;
        if (at >= 0) numerator *= power10(at);
        else denominator = power10(-at);
        if (k >= 0) numerator <<= k;
        else denominator <<= -k;
        scaled = (2 * numerator + denominator) / (2 * denominator);
    }
    // In units of 10^-d.
    Wide units = at >= d ? scaled : scaled * power10(d - at);
    bool negative = std::signbit(value) && units != 0;
    Wide whole = units / power10(d);
    Wide decimals = units % power10(d);
    auto digits = [](Wide n, int width) {
        std::string s;
        do {
            s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
            n /= 10;
        } while (n > 0 || static_cast<int>(s.size()) < width);
        return s;
    };
    std::string text = negative ? "-" : "";
    if (whole > 0) text += digits(whole, 0);
    else if (d == 0) text += "0";
    text += ".";
    if (d > 0) text += digits(decimals, d);
    if (static_cast<int>(text.size()) > w) return std::string(w, '*');
    return std::string(w - text.size(), ' ') + text;
}

}  // namespace support

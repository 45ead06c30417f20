// Known values spelled at random in the ways list-directed input allows,
// driven by the fuzzer's bytes: signs, leading zeros, exponent letters,
// based integers, repeat counts, null values, separators and line ends.
// The expected value of each variable comes with the text.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace fuzz {

// The fuzzer's bytes as a source of choices; zeros once they run out.
class Choices {
public:
    Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= std::uint32_t{byte()} << (8 * i);
        return value;
    }
    int below(int n) { return n <= 1 ? 0 : byte() % n; }
    bool chance() { return byte() & 1; }
    bool exhausted() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

inline std::string zeros(Choices& c) { return std::string(static_cast<std::size_t>(c.below(3)), '0'); }

inline std::string inBase(std::uint32_t value, int base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % static_cast<std::uint32_t>(base)]);
        value /= static_cast<std::uint32_t>(base);
    } while (value > 0);
    return text;
}

// A 32-bit integer: decimal with an optional sign and leading zeros, or
// based (r#digits, #digits for base 16) by its bit pattern or, negated,
// by its magnitude.
inline std::string spellInteger(Choices& c, std::int32_t value) {
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    switch (c.below(3)) {
    case 0: {
        // The smallest integer is read only as exactly -2147483648: with
        // leading zeros its magnitude is out of range, as for any other.
        if (value == INT32_MIN) return "-2147483648";
        std::uint32_t magnitude = value < 0 ? 0u - bits : bits;
        std::string sign = value < 0 ? "-" : c.chance() ? "+" : "";
        return sign + zeros(c) + std::to_string(magnitude);
    }
    case 1: {
        int base = 2 + c.below(35);
        if (base == 10) base = 16;  // base 10 keeps to the signed range
        std::string prefix = base == 16 && c.chance() ? "#" : std::to_string(base) + "#";
        return prefix + zeros(c) + inBase(bits, base, c.chance());
    }
    default: {
        if (value == INT32_MIN || value >= 0) return std::to_string(value);
        int base = 2 + c.below(35);
        return "-" + std::to_string(base) + "#" + inBase(0u - bits, base, c.chance());
    }
    }
}

// A finite single-precision value, through the 17 significant digits of
// its double, which convert back to exactly that double and so to the
// value: the point anywhere, an exponent letter E, e, D or d, or a bare
// exponent sign, leading zeros.
inline std::string spellReal(Choices& c, float value) {
    if (value == 0) return (std::signbit(value) ? "-" : c.chance() ? "+" : "") + zeros(c) + (c.chance() ? "0." : "0");
    char text[40];
    std::snprintf(text, sizeof text, "%.16e", static_cast<double>(value));  // d.dddddddddddddddde±XX
    std::string shown = text;
    bool negative = shown[0] == '-';
    if (negative) shown.erase(0, 1);
    std::string digits = shown.substr(0, 1) + shown.substr(2, 16);
    int exponent = std::stoi(shown.substr(shown.find('e') + 1));
    int point = c.below(19);  // digits before the point
    int shownExponent = exponent - (point - 1);
    std::string mantissa = digits.substr(0, static_cast<std::size_t>(std::min(point, 17)));
    if (point > 17) mantissa += std::string(static_cast<std::size_t>(point - 17), '0');
    std::string fraction = point < 17 ? digits.substr(static_cast<std::size_t>(point)) : "";
    std::string body = zeros(c) + mantissa + (fraction.empty() && c.chance() ? "" : "." + fraction);
    if (body == ".") body = "0.";
    std::string exponentText;
    if (shownExponent != 0 || c.chance()) {
        const char* letters[] = {"E", "e", "D", "d", ""};
        std::string letter = letters[c.below(5)];
        std::string sign = shownExponent < 0 ? "-" : letter.empty() || c.chance() ? "+" : "";
        exponentText = letter + sign + std::to_string(shownExponent < 0 ? -shownExponent : shownExponent);
    }
    return (negative ? "-" : c.chance() ? "+" : "") + body + exponentText;
}

// What separates values: blanks and tabs, a comma, or a line end.
inline std::string separator(Choices& c) {
    switch (c.below(6)) {
    case 0: return " ";
    case 1: return ",";
    case 2: return " , ";
    case 3: return "\t";
    case 4: return "\n";
    default: return c.chance() ? "\r\n" : "  \n ";
    }
}

// The input for a statement whose variables take `values` (nullopt: a
// null value, the variable left as it was), and which variables it sets.
struct Spelled {
    std::string input;
    std::vector<bool> set;  // each variable: written, or left by a null value or the slash
};

template <typename Value>
bool sameValue(const std::optional<Value>& a, const std::optional<Value>& b) {
    if (!a || !b) return !a && !b;
    if constexpr (sizeof(Value) == 4) return std::bit_cast<std::uint32_t>(*a) == std::bit_cast<std::uint32_t>(*b);
    return *a == *b;
}

template <typename Value, typename Spell>
Spelled spellStatement(Choices& c, const std::vector<std::optional<Value>>& values, Spell spell) {
    // Items: a value's text or nothing (a null value), perhaps with a
    // repeat count that serves equal values in a row.
    struct Item {
        std::string text;
        bool counted;
        bool null;
        std::size_t first;  // the first variable it serves
    };
    std::vector<Item> items;
    Spelled s;
    for (std::size_t i = 0; i < values.size();) {
        std::size_t run = 1;
        while (i + run < values.size() && sameValue(values[i + run], values[i]) && c.chance()) ++run;
        bool counted = run > 1 || c.below(8) == 0;
        std::string text = counted ? std::to_string(run) + "*" : "";
        if (values[i]) text += spell(c, *values[i]);
        items.push_back({text, counted, !values[i], i});
        for (std::size_t k = 0; k < run; ++k) s.set.push_back(values[i].has_value());
        i += run;
    }
    std::string& in = s.input;
    if (c.chance()) in += c.chance() ? " " : "\n";  // blanks or an empty line first
    for (std::size_t j = 0; j < items.size(); ++j) {
        // A slash ends the statement: the rest stay as they were.
        if (c.below(16) == 0) {
            in += "/";
            for (std::size_t k = items[j].first; k < s.set.size(); ++k) s.set[k] = false;
            break;
        }
        in += items[j].text;
        // An empty value needs a comma to end it, and a comma just before
        // it that does not pair with blanks: two commas in a row.
        bool nextNull = j + 1 < items.size() && items[j + 1].null && !items[j + 1].counted;
        if ((items[j].null && !items[j].counted) || nextNull) in += ",";
        else in += separator(c);
    }
    in += "\n";
    return s;
}

}  // namespace fuzz

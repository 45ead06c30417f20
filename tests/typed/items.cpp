// Every item type and call of the typed interface (textio.hpp), a group of
// statements for each code read from the console, until the code 0 (a
// null value leaves it 0). Each group writes its records to the console
// and to "items.dat". Its twin, items_twin.cpp, makes the same statement
// calls of textio.h one by one, so that the two give the same bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "textio.hpp"

namespace {

using textio::Real;

constexpr std::int32_t FILE_UNIT = 10;
constexpr std::int32_t UNITS[] = {UNIT_CONSOLE_OUT, FILE_UNIT};

// A char array without a NUL, with bytes right after it in memory that a
// text running on to a NUL would take.
struct FullArray {
    char text[4];
    char after[4];
};

// 1: a text of each kind, list-directed.
void texts() {
    const char* pointer = "pointer";
    char writable[] = "writable";
    char* writablePointer = writable;
    char withNul[12] = "cut\0after";
    const FullArray full = {{'f', 'u', 'l', 'l'}, {'m', 'o', 'r', 'e'}};
    const std::string embedded("in\0side", 7);
    const std::string_view view = std::string_view("viewpoint").substr(0, 4);
    for (std::int32_t unit : UNITS) {
        textio::write(unit, "literal", pointer, writablePointer, withNul, full.text);
        textio::write(unit, embedded, view, std::string("temporary"));
    }
}

// 2: an integer of each type, at both ends of its range.
void integers() {
    const std::int8_t int8[] = {-128, 127};
    const std::uint8_t uint8[] = {0, 255};
    const std::int16_t int16[] = {-32768, 32767};
    const std::uint16_t uint16[] = {0, 65535};
    const std::int32_t int32[] = {-2147483647 - 1, 2147483647};
    for (std::int32_t unit : UNITS) {
        textio::write(unit, int8[0], int8[1], uint8[0], uint8[1], int16[0], int16[1]);
        textio::write(unit, uint16[0], uint16[1], int32[0], int32[1], 7);
    }
}

// 3: reals: a float, a Real, expressions of Reals with floats and
// integers, each formed in double precision and rounded once.
void reals() {
    const float single = 2.5f;
    const Real tenth = 0.1f;
    const Real big = 16777216;
    const Real quarter = 0.25f;
    for (std::int32_t unit : UNITS) {
        textio::writef(unit, "(4F8.3)", single, tenth, -tenth, +quarter);
        // 16777217 is no single: rounded before the end, the 1 would be lost.
        textio::writef(unit, "(4F13.3)", big + 1 - big, big * quarter / 2 + 1, 1 - quarter, quarter * 3);
        // An integer becomes the nearest single before it takes part.
        textio::writef(unit, "(2F6.1)", 16777217 - big, big - 16777217);
    }
}

// 4: formatted output with constant formats: reals, texts and integers
// under A, a format that starts again at its last group, and no items.
void formatted() {
    const Real price = 12.5f;
    const Real rate = 0.08f;
    const std::int16_t count = -7;
    const std::uint8_t code = 200;
    const char label[8] = "label";
    for (std::int32_t unit : UNITS) {
        textio::writef(unit, "(' net:',F8.2,' tax:',F8.3,' gross:',F9.2)", price, price * rate, price + price * rate);
        textio::writef(unit, "(' ',A,1X,A,1X,A,2X,A)", "count", count, label, code);
        textio::writef(unit, "(' values:',(F7.2))", 1.25f, price, -price, price / 4);
        textio::writef(unit, "(' no items',3X,'at all')");
    }
}

// 5: a format known at run time, chosen by the number read; the third and
// the last are refused as the statement runs.
void runtimeFormatted() {
    // The last is the bytes of its view alone, which end before the
    // format's closing parenthesis.
    static constexpr std::string_view FORMATS[] = {"(' run time:',F7.3,2F6.1)", "(' pairs:',(2F6.2))", "(F5)",
                                                   "(' text?',A)", std::string_view("(' cut:',3F6.2)").substr(0, 14)};
    std::int32_t which = 0;
    textio::read(UNIT_CONSOLE_IN, which);
    if (which < 0 || which > 4) which = 0;
    const Real a = 1.5f;
    const Real b = 0.125f;
    for (std::int32_t unit : UNITS) textio::writef(unit, textio::runtimeFormat(FORMATS[which]), a, b, a * b);
}

// 6: one statement reads an integer, a float and a Real; a null value
// leaves what the last read left.
void reading() {
    static std::int32_t whole = -1;
    static float single = -1.5f;
    static Real real = -2.25f;
    textio::read(UNIT_CONSOLE_IN, whole, single, real);
    for (std::int32_t unit : UNITS) {
        textio::write(unit, "read:", whole);
        textio::writef(unit, "(2F9.4)", single, real);
    }
}

// 7: compound assignments, each stored as it is done, and comparisons.
void compound() {
    Real r = 16777216;
    Real steps[6];
    r += 1;
    steps[0] = r;
    r -= 16777215.0f;
    steps[1] = r;
    r *= Real(3);
    steps[2] = r;
    r /= 4;
    steps[3] = r;
    r += r * 2;
    steps[4] = r;
    r -= r / 2;
    steps[5] = r;
    for (std::int32_t unit : UNITS) {
        textio::writef(unit, "(6F13.3)", steps[0], steps[1], steps[2], steps[3], steps[4], steps[5]);
        textio::write(unit, r == 1.125f ? "equal" : "unequal", r < 2 ? "below" : "not below",
                      r >= steps[5] ? "at least" : "less", r != steps[0] ? "differ" : "same");
    }
}

// 8: the quotient of two Reals read, stored, then written: a division by
// zero or an invalid operation (0/0) ends the run at the division, an
// overflow as it is stored.
void quotient() {
    Real dividend, divisor;
    textio::read(UNIT_CONSOLE_IN, dividend, divisor);
    const Real q = dividend / divisor;
    for (std::int32_t unit : UNITS) textio::writef(unit, "(1X,A,F9.3)", "quotient:", q);
}

// 9: the product of two Reals read, an item of the statement: stored as
// it is transferred, so that an overflow ends the statement under way.
void product() {
    Real left, right;
    textio::read(UNIT_CONSOLE_IN, left, right);
    for (std::int32_t unit : UNITS) textio::writef(unit, "(1X,A,F9.3)", "product:", left * right);
}

// 10: the ninth power of a Real read, in double precision: beyond 1e308
// the product itself overflows, before it is stored.
void power() {
    Real a;
    textio::read(UNIT_CONSOLE_IN, a);
    const Real p = a * a * a * a * a * a * a * a * a;
    for (std::int32_t unit : UNITS) textio::writef(unit, "(1X,A,F12.1)", "power:", p);
}

// 11: a Real read, squared by a compound assignment.
void square() {
    Real x;
    textio::read(UNIT_CONSOLE_IN, x);
    x *= x;
    for (std::int32_t unit : UNITS) textio::writef(unit, "(1X,A,F9.3)", "square:", x);
}

// 12: two quotients of Reals read compared, before anything stores
// them: each formed for the comparison through the checked division, the
// left one first.
void comparedQuotients() {
    Real a, b, c, d;
    textio::read(UNIT_CONSOLE_IN, a, b, c, d);
    const char* verdict = a / b < c / d ? "below" : "not below";
    for (std::int32_t unit : UNITS) textio::write(unit, "quotient", verdict);
}

// The eighth power of a Real, not yet stored: near the largest single it
// is near the largest double.
auto eighth(const Real& x) { return x * x * x * x * x * x * x * x; }

// 13: the sum of two eighth powers read: of two near the largest single
// the addition itself leaves the double range, before it is stored.
void sumOfPowers() {
    Real a, b;
    textio::read(UNIT_CONSOLE_IN, a, b);
    const Real sum = eighth(a) + eighth(b);
    for (std::int32_t unit : UNITS) textio::writef(unit, "(' sum:',F12.1)", sum);
}

// 14: the same for a difference.
void differenceOfPowers() {
    Real a, b;
    textio::read(UNIT_CONSOLE_IN, a, b);
    const Real difference = -eighth(a) - eighth(b);
    for (std::int32_t unit : UNITS) textio::writef(unit, "(' difference:',F12.1)", difference);
}

// 15: two quotients of Reals read, items of one statement.
void quotients() {
    Real a, b, c, d;
    textio::read(UNIT_CONSOLE_IN, a, b, c, d);
    for (std::int32_t unit : UNITS) textio::writef(unit, "(' quotients:',2F8.3)", a / b, c / d);
}

// 16: the sum of two quotients of Reals read: the left quotient is formed
// before the right one, whatever order the compiler would give them.
void sumOfQuotients() {
    Real a, b, c, d;
    textio::read(UNIT_CONSOLE_IN, a, b, c, d);
    const Real sum = a / b + c / d;
    for (std::int32_t unit : UNITS) textio::writef(unit, "(' sum:',F8.3)", sum);
}

}  // namespace

int programMain() {
    // The name is the bytes of its view alone.
    textio::open(FILE_UNIT, std::string_view("items.dat.old").substr(0, 9));
    for (;;) {
        std::int32_t code = 0;
        textio::write(UNIT_CONSOLE_OUT, "code?");
        textio::read(UNIT_CONSOLE_IN, code);
        switch (code) {
        case 0: return 0;
        case 1: texts(); break;
        case 2: integers(); break;
        case 3: reals(); break;
        case 4: formatted(); break;
        case 5: runtimeFormatted(); break;
        case 6: reading(); break;
        case 7: compound(); break;
        case 8: quotient(); break;
        case 9: product(); break;
        case 10: power(); break;
        case 11: square(); break;
        case 12: comparedQuotients(); break;
        case 13: sumOfPowers(); break;
        case 14: differenceOfPowers(); break;
        case 15: quotients(); break;
        case 16: sumOfQuotients(); break;
        default: textio::write(UNIT_CONSOLE_OUT, "no such code:", code);
        }
    }
}

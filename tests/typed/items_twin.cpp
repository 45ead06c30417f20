// items.cpp written with the statement calls of textio.h: each typed call
// as the calls it makes, one by one, every expression of Reals as its
// checked operations in double precision and the rounding as it is
// stored, every text with its length.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "textio.h"

namespace {

// Runs a numbered test case for each code typed at the console, until code 0 ends the loop in
// programMain. A case that needs input reads all of it first, then writes the same records to the
// console and to unit 10, which programMain opens before any case can run. An output statement is
// a begin call, one put call per item in order, then endWrite; input follows the same pattern with
// beginRead and endRead. Computed values stay in double until storeReal makes them single, so
// where storeReal stands decides how often a result is rounded.
constexpr std::int32_t FILE_UNIT = 10;
constexpr std::int32_t UNITS[] = {UNIT_CONSOLE_OUT, FILE_UNIT};

// A text item of a literal's bytes, its final NUL left out.
template <std::size_t N>
void text(const char (&bytes)[N]) {
    // The length comes from the array type, not from a search for a NUL, so bytes after an
    // embedded NUL still count. A pointer cannot be passed here.
    putCharacter(bytes, static_cast<std::int32_t>(N - 1));
}

// A statement laid out by a constant format text.
template <std::size_t N>
void beginFormatted(std::int32_t unit, const char (&format)[N]) {
    beginWrite(unit, format, static_cast<std::int32_t>(N - 1));
}

void texts() {
    for (std::int32_t unit : UNITS) {
        beginWrite(unit);
        text("literal");
        text("pointer");
        text("writable");
        text("cut");
        text("full");
        endWrite();
        beginWrite(unit);
        // Seven characters are transferred, the NUL in the middle among them; strlen would give 2.
        text("in\0side");
        text("view");
        text("temporary");
        endWrite();
    }
}

void integers() {
    for (std::int32_t unit : UNITS) {
        beginWrite(unit);
        putInteger(-128);
        putInteger(127);
        putInteger(0);
        putInteger(255);
        putInteger(-32768);
        putInteger(32767);
        endWrite();
        beginWrite(unit);
        putInteger(0);
        putInteger(65535);
        // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
        // literal would give a wider type.
        putInteger(-2147483647 - 1);
        putInteger(2147483647);
        putInteger(7);
        endWrite();
    }
}

void reals() {
    const float big = 16777216;
    const float quarter = 0.25f;
    for (std::int32_t unit : UNITS) {
        beginFormatted(unit, "(4F8.3)");
        putReal(2.5f);
        putReal(0.1f);
        putReal(storeReal(-static_cast<double>(0.1f)));
        putReal(storeReal(quarter));
        endWrite();
        // Each item's operations before the statement starts, each item
        // stored as it is transferred.
        const double first = subtractReals(addReals(big, 1), big);
        // The steps give 4194304, then 2097152, then 2097153.
        const double second = addReals(divideReals(multiplyReals(big, quarter), 2), 1);
        const double third = subtractReals(1, quarter);
        const double fourth = multiplyReals(quarter, 3);
        beginFormatted(unit, "(4F13.3)");
        // This item is 1: the double sum holds 16777217, while a sum rounded to single would fall
        // back to 16777216 and leave 0.
        putReal(storeReal(first));
        putReal(storeReal(second));
        putReal(storeReal(third));
        putReal(storeReal(fourth));
        endWrite();
        // The cast rounds 16777217 to the nearest single, 16777216, before the subtraction, so
        // both this item and the next are 0.
        const double fifth = subtractReals(static_cast<float>(16777217), big);
        const double sixth = subtractReals(big, static_cast<float>(16777217));
        beginFormatted(unit, "(2F6.1)");
        putReal(storeReal(fifth));
        putReal(storeReal(sixth));
        endWrite();
    }
}

void formatted() {
    const float price = 12.5f;
    const float rate = 0.08f;
    for (std::int32_t unit : UNITS) {
        const double tax = multiplyReals(price, rate);
        const double gross = addReals(price, multiplyReals(price, rate));
        beginFormatted(unit, "(' net:',F8.2,' tax:',F8.3,' gross:',F9.2)");
        putReal(price);
        putReal(storeReal(tax));
        putReal(storeReal(gross));
        endWrite();
        // Both integers are edited by A descriptors here, just as the texts are.
        beginFormatted(unit, "(' ',A,1X,A,1X,A,2X,A)");
        text("count");
        putInteger(-7);
        text("label");
        putInteger(200);
        endWrite();
        const double negative = -static_cast<double>(price);
        const double part = divideReals(price, 4);
        // One descriptor serves four items, so the inner group has to be used again for each item
        // after the first.
        beginFormatted(unit, "(' values:',(F7.2))");
        putReal(1.25f);
        putReal(price);
        putReal(storeReal(negative));
        putReal(storeReal(part));
        endWrite();
        beginFormatted(unit, "(' no items',3X,'at all')");
        endWrite();
    }
}

void runtimeFormatted() {
    // Three reals are transferred whichever entry is chosen. The first entry has exactly three
    // descriptors and the second has two in a group that must repeat; the others try a width
    // without decimals, A for reals, and a format cut short.
    static const char* const FORMATS[] = {"(' run time:',F7.3,2F6.1)", "(' pairs:',(2F6.2))", "(F5)", "(' text?',A)",
                                          "(' cut:',3F6.2)"};
    std::int32_t which = 0;
    beginRead(UNIT_CONSOLE_IN);
    getInteger(which);
    endRead();
    // Keeps the index inside FORMATS; any other number selects the first entry.
    if (which < 0 || which > 4) which = 0;
    const float a = 1.5f;
    const float b = 0.125f;
    for (std::int32_t unit : UNITS) {
        const double product = multiplyReals(a, b);
        // The last without its closing parenthesis.
        const std::size_t length = std::strlen(FORMATS[which]) - (which == 4 ? 1 : 0);
        beginWrite(unit, FORMATS[which], static_cast<std::int32_t>(length));
        putReal(a);
        putReal(b);
        putReal(storeReal(product));
        endWrite();
    }
}

void reading() {
    // Static, so the values last from one call to the next; the negative numbers are only the
    // values before the first read.
    static std::int32_t whole = -1;
    static float single = -1.5f;
    static float real = -2.25f;
    beginRead(UNIT_CONSOLE_IN);
    getInteger(whole);
    getReal(single);
    getReal(real);
    endRead();
    for (std::int32_t unit : UNITS) {
        beginWrite(unit);
        text("read:");
        putInteger(whole);
        endWrite();
        beginFormatted(unit, "(2F9.4)");
        putReal(single);
        putReal(real);
        endWrite();
    }
}

void compound() {
    float r = 16777216;
    float steps[6];
    // Each step is rounded to single before the next uses it. Here 16777217 becomes 16777216
    // again, so the following steps give 1, 3, 0.75, 2.25 and 1.125.
    r = storeReal(addReals(r, static_cast<float>(1)));
    steps[0] = r;
    r = storeReal(subtractReals(r, 16777215.0f));
    steps[1] = r;
    r = storeReal(multiplyReals(r, static_cast<float>(3)));
    steps[2] = r;
    r = storeReal(divideReals(r, static_cast<float>(4)));
    steps[3] = r;
    r = storeReal(addReals(r, multiplyReals(r, static_cast<float>(2))));
    steps[4] = r;
    r = storeReal(subtractReals(r, divideReals(r, static_cast<float>(2))));
    steps[5] = r;
    for (std::int32_t unit : UNITS) {
        beginFormatted(unit, "(6F13.3)");
        for (float step : steps) putReal(step);
        endWrite();
        // Compared in double precision, which holds every single exactly.
        const double wide = r;
        beginWrite(unit);
        // With r at 1.125 the four tests write equal, below, at least and differ.
        if (wide == static_cast<double>(1.125f)) text("equal");
        else text("unequal");
        if (wide < static_cast<double>(static_cast<float>(2))) text("below");
        else text("not below");
        if (wide >= static_cast<double>(steps[5])) text("at least");
        else text("less");
        if (wide != static_cast<double>(steps[0])) text("differ");
        else text("same");
        endWrite();
    }
}

void quotient() {
    float dividend = 0, divisor = 0;
    beginRead(UNIT_CONSOLE_IN);
    getReal(dividend);
    getReal(divisor);
    endRead();
    // Divided and rounded once, before either unit is written, so both get the same stored value.
    const float q = storeReal(divideReals(dividend, divisor));
    for (std::int32_t unit : UNITS) {
        beginFormatted(unit, "(1X,A,F9.3)");
        text("quotient:");
        putReal(q);
        endWrite();
    }
}

void product() {
    float left = 0, right = 0;
    beginRead(UNIT_CONSOLE_IN);
    getReal(left);
    getReal(right);
    endRead();
    for (std::int32_t unit : UNITS) {
        const double wide = multiplyReals(left, right);
        beginFormatted(unit, "(1X,A,F9.3)");
        text("product:");
        // Two finite singles cannot overflow a double product, but it may be too large for a
        // single: 1e30 times 1e30 is 1e60. That shows only at this store, after the statement has
        // begun and its label has been transferred.
        putReal(storeReal(wide));
        endWrite();
    }
}

void power() {
    float a = 0;
    beginRead(UNIT_CONSOLE_IN);
    getReal(a);
    endRead();
    double p = a;
    // Eight multiplications give the ninth power: 2 becomes 512, and 10 becomes 1000000000.0,
    // which exactly fills F12.1.
    for (int factor = 1; factor < 9; ++factor) p = multiplyReals(p, a);
    const float stored = storeReal(p);
    for (std::int32_t unit : UNITS) {
        beginFormatted(unit, "(1X,A,F12.1)");
        text("power:");
        putReal(stored);
        endWrite();
    }
}

void square() {
    float x = 0;
    beginRead(UNIT_CONSOLE_IN);
    getReal(x);
    endRead();
    // Rounded before the loop, so a square beyond the single range, as from 1e20, meets storeReal
    // before any output.
    x = storeReal(multiplyReals(x, x));
    for (std::int32_t unit : UNITS) {
        beginFormatted(unit, "(1X,A,F9.3)");
        text("square:");
        putReal(x);
        endWrite();
    }
}

void comparedQuotients() {
    float a = 0, b = 0, c = 0, d = 0;
    beginRead(UNIT_CONSOLE_IN);
    getReal(a);
    getReal(b);
    getReal(c);
    getReal(d);
    endRead();
    const double left = divideReals(a, b);
    const double right = divideReals(c, d);
    // The quotients are compared unrounded. For 1/3 and 11184811/33554432 the verdict is below,
    // although both round to the same single; equal quotients give not below.
    const char* verdict = left < right ? "below" : "not below";
    for (std::int32_t unit : UNITS) {
        beginWrite(unit);
        text("quotient");
        putCharacter(verdict, static_cast<std::int32_t>(std::strlen(verdict)));
        endWrite();
    }
}

// The eighth power, each product in double precision.
double eighth(float x) {
    double power = x;
    // Seven multiplications, so 2 gives 256. The eighth power of even the largest finite single
    // still fits a double.
    for (int factor = 1; factor < 8; ++factor) power = multiplyReals(power, x);
    return power;
}

void sumOfPowers() {
    float a = 0, b = 0;
    beginRead(UNIT_CONSOLE_IN);
    getReal(a);
    getReal(b);
    endRead();
    // The left operand first, as the expression's operands are formed.
    const double left = eighth(a);
    const float sum = storeReal(addReals(left, eighth(b)));
    for (std::int32_t unit : UNITS) {
        beginFormatted(unit, "(' sum:',F12.1)");
        putReal(sum);
        endWrite();
    }
}

void differenceOfPowers() {
    float a = 0, b = 0;
    beginRead(UNIT_CONSOLE_IN);
    getReal(a);
    getReal(b);
    endRead();
    // The minus applies to the first power alone, and the second is then subtracted: 2 and 1 give
    // -256 - 1 = -257.
    const double left = -eighth(a);
    const float difference = storeReal(subtractReals(left, eighth(b)));
    for (std::int32_t unit : UNITS) {
        beginFormatted(unit, "(' difference:',F12.1)");
        putReal(difference);
        endWrite();
    }
}

// The items' quotients from the left.
void quotients() {
    float a = 0, b = 0, c = 0, d = 0;
    beginRead(UNIT_CONSOLE_IN);
    getReal(a);
    getReal(b);
    getReal(c);
    getReal(d);
    endRead();
    for (std::int32_t unit : UNITS) {
        beginFormatted(unit, "(' quotients:',2F8.3)");
        // Divided inside the statement and again for each unit, so the first item is already
        // transferred when c / d is formed. Moving the divisions ahead of beginFormatted would
        // change that order.
        putReal(storeReal(divideReals(a, b)));
        putReal(storeReal(divideReals(c, d)));
        endWrite();
    }
}

void sumOfQuotients() {
    float a = 0, b = 0, c = 0, d = 0;
    beginRead(UNIT_CONSOLE_IN);
    getReal(a);
    getReal(b);
    getReal(c);
    getReal(d);
    endRead();
    // Both quotients are formed before any output and kept in double; only their sum is rounded.
    const double first = divideReals(a, b);
    const double second = divideReals(c, d);
    const float sum = storeReal(addReals(first, second));
    for (std::int32_t unit : UNITS) {
        beginFormatted(unit, "(' sum:',F8.3)");
        putReal(sum);
        endWrite();
    }
}

}  // namespace

int programMain() {
    openUnit(FILE_UNIT, "items.dat", 9);
    for (;;) {
        // Reset on every pass, so an earlier code is never run again by being left over.
        std::int32_t code = 0;
        beginWrite(UNIT_CONSOLE_OUT);
        text("code?");
        endWrite();
        beginRead(UNIT_CONSOLE_IN);
        getInteger(code);
        endRead();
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
        default:
            // An unknown code is reported on the console only, and the loop asks again.
            beginWrite(UNIT_CONSOLE_OUT);
            text("no such code:");
            putInteger(code);
            endWrite();
        }
    }
}

// Asks for a number of pieces and the price of one, and writes the total
// to the console and to "total.dat".
#include "textio.hpp"

static std::int32_t pieces;
static textio::Real price, total;

// One record with the count, list-directed, and one laid out by a format:
// a literal, then the total in ten columns with two decimals.
static void writeTotal(std::int32_t unit) {
    textio::write(unit, "pieces:", pieces);
    textio::writef(unit, "(' total:',F10.2)", total);
}

int programMain() {
    textio::open(10, "total.dat");
    textio::write(UNIT_CONSOLE_OUT, "number of pieces and price of one?");
    // Two values, separated by blanks, a comma or line ends.
    textio::read(UNIT_CONSOLE_IN, pieces, price);
    // Checked: a total beyond single precision ends the run with its report.
    total = pieces * price;
    writeTotal(UNIT_CONSOLE_OUT);
    writeTotal(10);
    return 0;
}

// Asks for three prices, read by one statement, and writes them with their
// sum to the console and to "receipt.dat": the prices one a record, by a
// format that starts again at its last group for each price after the
// first, and the sum under them.
#include "textio.hpp"

static textio::Real prices[3];
static textio::Real sum;

static void writeReceipt(std::int32_t unit) {
    // The heading and the first price make the first record; each further
    // price a record of the group (F10.2) alone.
    textio::writef(unit, "(' prices:',(F10.2))", prices[0], prices[1], prices[2]);
    // A text under A, three blanks, the sum in ten columns.
    textio::writef(unit, "(A,3X,F10.2)", " sum", sum);
}

int programMain() {
    textio::open(10, "receipt.dat");
    textio::write(UNIT_CONSOLE_OUT, "three prices?");
    // Three values in one line or over several, separated by blanks or
    // commas; a value left out (two commas in a row) keeps its 0.
    textio::read(UNIT_CONSOLE_IN, prices[0], prices[1], prices[2]);
    sum = prices[0] + prices[1] + prices[2];
    writeReceipt(UNIT_CONSOLE_OUT);
    writeReceipt(10);
    return 0;
}

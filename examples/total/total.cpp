// Asks for a number of pieces and the price of one, and writes the total
// to the console and to "total.dat".
#include "textio.h"

static std::int32_t pieces;
static float price, total;

// One record with the count, list-directed, and one laid out by a format:
// a literal, then the total in ten columns with two decimals.
static void writeTotal(std::int32_t unit) {
    beginWrite(unit);
    putCharacter("pieces:", 7);
    putInteger(pieces);
    endWrite();

    beginWrite(unit, "(' total:',F10.2)", -1);
    putReal(total);
    endWrite();
}

int programMain() {
    openUnit(10, "total.dat", 9);

    beginWrite(UNIT_CONSOLE_OUT);
    putCharacter("number of pieces and price of one?", 34);
    endWrite();

    // Two values, separated by blanks, a comma or line ends.
    beginRead(UNIT_CONSOLE_IN);
    getInteger(pieces);
    getReal(price);
    endRead();

    total = static_cast<float>(pieces) * price;
    writeTotal(UNIT_CONSOLE_OUT);
    writeTotal(10);
    return 0;
}

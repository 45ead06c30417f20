// examples/total/total.cpp written with the statement calls of textio.h:
// each typed call as the calls it makes, one by one.
#include "textio.h"

static std::int32_t pieces;
static float price, total;

static void writeTotal(std::int32_t unit) {
    beginWrite(unit);
    putCharacter("pieces:", 7);
    putInteger(pieces);
    endWrite();
    static const char format[] = "(' total:',F10.2)";
    beginWrite(unit, format, sizeof format - 1);
    putReal(total);
    endWrite();
}

int programMain() {
    openUnit(10, "total.dat", 9);
    beginWrite(UNIT_CONSOLE_OUT);
    putCharacter("number of pieces and price of one?", 34);
    endWrite();
    beginRead(UNIT_CONSOLE_IN);
    getInteger(pieces);
    getReal(price);
    endRead();
    // The count becomes the nearest single first, as a program converts it.
    total = storeReal(multiplyReals(static_cast<float>(pieces), price));
    writeTotal(UNIT_CONSOLE_OUT);
    writeTotal(10);
    return 0;
}

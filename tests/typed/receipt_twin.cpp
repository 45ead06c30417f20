// examples/receipt/receipt.cpp written with the statement calls of
// textio.h: each typed call as the calls it makes, one by one.
#include "textio.h"

static float prices[3];
static float sum;

static void writeReceipt(std::int32_t unit) {
    static const char pricesFormat[] = "(' prices:',(F10.2))";
    beginWrite(unit, pricesFormat, sizeof pricesFormat - 1);
    putReal(prices[0]);
    putReal(prices[1]);
    putReal(prices[2]);
    endWrite();
    static const char sumFormat[] = "(A,3X,F10.2)";
    beginWrite(unit, sumFormat, sizeof sumFormat - 1);
    putCharacter(" sum", 4);
    putReal(sum);
    endWrite();
}

int programMain() {
    openUnit(10, "receipt.dat", 11);
    beginWrite(UNIT_CONSOLE_OUT);
    putCharacter("three prices?", 13);
    endWrite();
    beginRead(UNIT_CONSOLE_IN);
    getReal(prices[0]);
    getReal(prices[1]);
    getReal(prices[2]);
    endRead();
    // Both additions in double precision, the sum rounded once as it is stored.
    sum = storeReal(addReals(addReals(prices[0], prices[1]), prices[2]));
    writeReceipt(UNIT_CONSOLE_OUT);
    writeReceipt(10);
    return 0;
}

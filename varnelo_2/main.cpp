// Writes the divisors of an integer that are divisible by three into
// "delioci.dat", one per record.
#include "divisor_search.h"
#include "textio.h"

static std::int32_t n, count, i;

// One record in the file for each divisor the search finds.
static void writeDivisor(std::int32_t divisor) {
    i = divisor;
    beginWrite(10);
    putInteger(i);
    endWrite();
    count = count + 1;
}

int programMain() {
    openUnit(10, "delioci.dat", 11);

    beginWrite(UNIT_CONSOLE_OUT);
    putCharacter("uneti celobrojnu vrednost ciji se delioci deljivi sa tri traze", 62);
    endWrite();

    beginRead(UNIT_CONSOLE_IN);
    getInteger(n);
    endRead();

    count = 0;
    // Every candidate from 1 to n in ascending order; none when n <= 0.
    // The number of candidates, n - 1 + 1, is n itself for every n (in
    // 32-bit arithmetic the -1 and the +1 cancel, the smallest n too), so
    // the search runs exactly when n > 0.
    if (n > 0) varnelo_2::searchDivisors(n, writeDivisor);

    beginWrite(UNIT_CONSOLE_OUT);
    if (count == 0) putCharacter("broj nema delioce deljive sa tri", 32);
    else putCharacter("svi delioci deljivi sa 3 su u fajlu \"delioci.dat\"", 49);
    endWrite();
    return 0;
}

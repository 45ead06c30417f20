// Compares the sums of two groups of three reals and states the verdict
// on the console and in "izlaz.dat".
#include "textio.h"

static float a1, a2, a3, b1, b2, b3, s1, s2;

// The verdict record, then the result line: both sums under F6.1 with the
// comparison sign between them.
static void writeResult(std::int32_t unit, const char* verdict, std::int32_t length, const char* sign) {
    beginWrite(unit);
    putCharacter(verdict, length);
    endWrite();

    beginWrite(unit, "('',F6.1,1X,A,1X,F6.1)", -1);
    putReal(s1);
    putCharacter(sign, 1);
    putReal(s2);
    endWrite();
}

int programMain() {
    openUnit(10, "izlaz.dat", 9);

    beginWrite(UNIT_CONSOLE_OUT);
    putCharacter("uneti prva tri broja", 20);
    endWrite();
    beginRead(UNIT_CONSOLE_IN);
    getReal(a1);
    getReal(a2);
    getReal(a3);
    endRead();

    beginWrite(UNIT_CONSOLE_OUT);
    putCharacter("uneti druga tri broja", 21);
    endWrite();
    beginRead(UNIT_CONSOLE_IN);
    getReal(b1);
    getReal(b2);
    getReal(b3);
    endRead();

    // Each sum is formed in double precision and rounded to single
    // precision once, when it is stored; beyond the single range that
    // store raises the overflow, which ends the run there.
    s1 = storeReal(addReals(addReals(a3, a1), a2));
    s2 = storeReal(addReals(addReals(b3, b2), b1));

    const char* verdict = "sume su jednake";
    std::int32_t length = 15;
    const char* sign = "=";
    if (s1 > s2) {
        verdict = "suma prva tri broja je veca od sume druga tri broja";
        length = 51;
        sign = ">";
    } else if (s1 < s2) {
        verdict = "suma prva tri broja je manja od sume druga tri broja";
        length = 52;
        sign = "<";
    }
    writeResult(UNIT_CONSOLE_OUT, verdict, length, sign);
    writeResult(10, verdict, length, sign);

    beginWrite(UNIT_CONSOLE_OUT);
    putCharacter("rezultat poredjenja se nalazi u fajlu \"izlaz.dat\"", 49);
    endWrite();
    return 0;
}

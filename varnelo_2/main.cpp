#include "textio.h"
int programMain() {
    openUnit(10, "delioci.dat", 11);
    beginWrite(UNIT_CONSOLE_OUT);
    putCharacter("uneti celobrojnu vrednost ciji se delioci deljivi sa tri traze", 62);
    endWrite();
    return 0;
}

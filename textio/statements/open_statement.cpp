// The open statement.
#include "textio.h"
#include "units/units.h"

int openUnit(std::int32_t unit, const char* name, std::int32_t length) {
    textio::connectFile(unit, name, length);
    return 0;
}

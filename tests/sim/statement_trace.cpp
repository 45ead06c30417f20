// Each statement the program begins is noted, so that a test knows which
// statement an allocation failure interrupts, independently of the
// library's own record of it: the library's statement trace hands over
// the unit and name as the program passed them, and the names are worked
// out here.
#include <cstdint>
#include <string>

#include "sim.h"
#include "statements/statement_trace.h"
#include "textio.h"

namespace {

// The unit the program connected, and its file's name. The programs
// connect one unit; noting it must not allocate, or the trace would
// shift the allocations the tests count (the names fit in a string's
// own storage).
std::int32_t openedUnit = 0;
std::string openedName;

std::string unitName(std::int32_t unit) {
    if (unit == UNIT_CONSOLE_OUT || unit == UNIT_CONSOLE_IN) return "CON";
    return unit == openedUnit ? openedName : std::string();
}

void begins(textio::TracedStatement statement, std::int32_t unit, const char* name, std::int32_t length) {
    switch (statement) {
    case textio::TracedStatement::OPEN:
        openedUnit = unit;
        openedName.assign(name, static_cast<std::size_t>(length));
        sim::statementBegins("OPEN", openedName);
        break;
    case textio::TracedStatement::WRITE: sim::statementBegins("WRITE", unitName(unit)); break;
    case textio::TracedStatement::READ: sim::statementBegins("READ", unitName(unit)); break;
    }
}

// Installed before the tests run.
const bool traced = (textio::traceStatements({begins, sim::statementEnds}), true);

}  // namespace

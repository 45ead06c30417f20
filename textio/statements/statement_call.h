// The start every call of a statement of textio.h makes, and the
// statement under way, which a report asks the run's state for.
#pragma once

#include "errors/run_time_error.h"

namespace textio {

// What every call of a statement does first. What the program's own
// arithmetic raised since the library last looked is reported, as the
// trap would have reported it, before anything of the call is done; the
// call's statement is then the one a report names, until a call of
// another. A call its statement cannot take (`admitted` false: a unit it
// cannot use, a transfer or end with none begun) ends the run with F6314,
// which names no unit.
void enterStatement(StatementKind kind, bool admitted);

// The statement under way, as the run's state has it: the unit a close is
// closing; else the statement of the latest call while that is under way
// (an open with the file name it connects, a read on the console, a write
// on its unit once that is connected); else none. Handed to the report at
// the start of the run, which asks it as each report is written.
StatementUnderWay statementUnderWay();

}  // namespace textio

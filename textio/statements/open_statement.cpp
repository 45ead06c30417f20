// openUnit: the statement that connects a numbered unit to a file, or
// connects it anew. Its errors report the file name as trimmed, the name
// the unit takes.
#include "errors/raised_conditions.h"
#include "errors/run_time_error.h"
#include "statements/program.h"
#include "statements/run_state.h"
#include "textio.h"

using namespace textio;

int openUnit(std::int32_t unit, const char* name, std::int32_t length) {
    noteStatementBegins(TracedStatement::OPEN, unit, name, length);
    reportRaisedConditions();
    // Checked before the name is taken, so that no file is made for a unit
    // that no statement could reach.
    if (unit < UNIT_LOWEST || unit > UNIT_HIGHEST) {
        setStatementUnderWay(StatementKind::STATEMENT_NONE, {});
        raiseRunTimeError(ErrorNumber::INVALID_UNIT);
    }
    UnitTable& units = runState().units;
    std::string_view fileName = takeFileName(name, length);
    // A unit that is connected already is closed first, as the end of the
    // run closes it: what waits in its block reaches its file, and a
    // failure there is reported as that file's CLOSE.
    if (FileUnit* connected = units.fileOf(unit)) closeUnit(units, *connected);
    setStatementUnderWay(StatementKind::STATEMENT_OPEN, fileName);
    units.connectFile(unit, fileName);
    setStatementUnderWay(StatementKind::STATEMENT_NONE, {});
    noteStatementEnds();
    return 0;
}

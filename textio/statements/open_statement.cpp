// openUnit: the statement that connects a numbered unit to a file, or
// connects it anew. Its errors report the file name as trimmed, the name
// the unit takes.
#include "statements/program.h"
#include "statements/run_state.h"
#include "statements/statement_call.h"
#include "textio.h"

using namespace textio;

int openUnit(std::int32_t unit, const char* name, std::int32_t length) {
    noteStatementBegins(TracedStatement::OPEN, unit, name, length);
    // Checked before the name is taken, so that no file is made for a unit
    // that no statement could reach.
    enterStatement(StatementKind::STATEMENT_OPEN, unit >= UNIT_LOWEST && unit <= UNIT_HIGHEST);
    RunState& run = runState();
    std::string_view fileName = takeFileName(name, length);
    // A unit that is connected already is closed first, as the end of the
    // run closes it: what waits in its block reaches its file, and a
    // failure there is reported as that file's CLOSE.
    if (FileUnit* connected = run.units.fileOf(unit)) closeUnit(run, *connected);
    run.open = {true, fileName};
    run.units.connectFile(unit, fileName);
    run.open = {};
    noteStatementEnds();
    return 0;
}

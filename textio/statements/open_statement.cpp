// openUnit: the statement that connects a numbered unit to a file. Its
// errors report the file name as trimmed, the name the unit takes.
#include "errors/raised_conditions.h"
#include "errors/run_time_error.h"
#include "statements/statement_trace.h"
#include "textio.h"
#include "units/units.h"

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
    std::string_view fileName = takeFileName(name, length);
    setStatementUnderWay(StatementKind::STATEMENT_OPEN, fileName);
    connectFile(unit, fileName);
    setStatementUnderWay(StatementKind::STATEMENT_NONE, {});
    noteStatementEnds();
    return 0;
}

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
    std::string_view fileName = takeFileName(name, length);
    setStatementUnderWay(StatementKind::STATEMENT_OPEN, fileName);
    connectFile(unit, fileName);
    setStatementUnderWay(StatementKind::STATEMENT_NONE, {});
    noteStatementEnds();
    return 0;
}

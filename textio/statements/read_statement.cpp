// Input statements: list-directed, from the console input side.
#include "errors/raised_conditions.h"
#include "errors/run_time_error.h"
#include "reading/list_reader.h"
#include "textio.h"
#include "units/units.h"

namespace {

// The input statement under way; one at a time.
textio::ReadStatement statement;

// A transfer or an end with no statement begun has no unit to read from.
void requireStatement() {
    if (!statement.console)
        textio::raiseRunTimeError(textio::ErrorNumber::INVALID_UNIT, textio::StatementKind::STATEMENT_NONE);
}

}  // namespace

using namespace textio;

void beginRead(std::int32_t unit) {
    reportRaisedConditions();
    // Input comes from the console only; numbered units are for output.
    if (unit != UNIT_CONSOLE_IN) raiseRunTimeError(ErrorNumber::INVALID_UNIT, StatementKind::STATEMENT_NONE);
    Connection& console = *findConnection(UNIT_CONSOLE_IN, Direction::INPUT);
    setStatementUnderWay(StatementKind::STATEMENT_READ, console.name());
    beginReading(statement, console, isConsoleShared());
}

void getInteger(std::int32_t& variable) {
    reportRaisedConditions();
    requireStatement();
    readInteger(statement, variable);
}

void getReal(float& variable) {
    reportRaisedConditions();
    requireStatement();
    readReal(statement, variable);
}

void endRead() {
    reportRaisedConditions();
    requireStatement();
    endReading(statement);
    statement = ReadStatement{};
    setStatementUnderWay(StatementKind::STATEMENT_NONE, {});
}

// Input statements: list-directed, from the console input side.
#include "errors/raised_conditions.h"
#include "errors/run_time_error.h"
#include "reading/list_reader.h"
#include "statements/statement_trace.h"
#include "textio.h"
#include "units/units.h"

namespace {

// The input statement under way; one at a time.
textio::ReadStatement statement;

// Every error of the reader is reported as this statement's, on the
// console's name, also after an open statement between its calls.
void markUnderWay() { textio::setStatementUnderWay(textio::StatementKind::STATEMENT_READ, statement.console->name()); }

// A transfer or an end with no statement begun has no unit to read from.
void requireStatement() {
    if (statement.console) return;
    textio::setStatementUnderWay(textio::StatementKind::STATEMENT_NONE, {});
    textio::raiseRunTimeError(textio::ErrorNumber::INVALID_UNIT);
}

}  // namespace

using namespace textio;

void beginRead(std::int32_t unit) {
    noteStatementBegins(TracedStatement::READ, unit);
    reportRaisedConditions();
    // Input comes from the console only; numbered units are for output.
    if (unit != UNIT_CONSOLE_IN) {
        setStatementUnderWay(StatementKind::STATEMENT_NONE, {});
        raiseRunTimeError(ErrorNumber::INVALID_UNIT);
    }
    beginReading(statement, console());
    markUnderWay();
}

void getInteger(std::int32_t& variable) {
    reportRaisedConditions();
    requireStatement();
    markUnderWay();
    readInteger(statement, variable);
}

void getReal(float& variable) {
    reportRaisedConditions();
    requireStatement();
    markUnderWay();
    readReal(statement, variable);
}

void endRead() {
    reportRaisedConditions();
    requireStatement();
    markUnderWay();
    endReading(statement);
    statement = ReadStatement{};
    setStatementUnderWay(StatementKind::STATEMENT_NONE, {});
    noteStatementEnds();
}

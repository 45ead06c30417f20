// Input statements: list-directed, from the console input side.
#include "errors/raised_conditions.h"
#include "errors/run_time_error.h"
#include "reading/read_statement.h"
#include "statements/run_state.h"
#include "textio.h"

namespace textio {
namespace {

// Every error of the reader is reported as this statement's, on the
// console's name, also after an open statement between its calls.
void markUnderWay(const ReadStatement& statement) {
    setStatementUnderWay(StatementKind::STATEMENT_READ, statement.unitName());
}

// The input statement under way; a transfer or an end with none begun
// has no unit to read from.
ReadStatement& statementUnderWay() {
    ReadStatement& statement = runState().read;
    if (statement.begun()) return statement;
    setStatementUnderWay(StatementKind::STATEMENT_NONE, {});
    raiseRunTimeError(ErrorNumber::INVALID_UNIT);
}

}  // namespace
}  // namespace textio

using namespace textio;

void beginRead(std::int32_t unit) {
    noteStatementBegins(TracedStatement::READ, unit);
    reportRaisedConditions();
    // Input comes from the console only; numbered units are for output.
    if (unit != UNIT_CONSOLE_IN) {
        setStatementUnderWay(StatementKind::STATEMENT_NONE, {});
        raiseRunTimeError(ErrorNumber::INVALID_UNIT);
    }
    RunState& run = runState();
    run.read.begin(run.console);
    markUnderWay(run.read);
}

void getInteger(std::int32_t& variable) {
    reportRaisedConditions();
    ReadStatement& statement = statementUnderWay();
    markUnderWay(statement);
    statement.readInteger(variable);
}

void getReal(float& variable) {
    reportRaisedConditions();
    ReadStatement& statement = statementUnderWay();
    markUnderWay(statement);
    statement.readReal(variable);
}

void endRead() {
    reportRaisedConditions();
    ReadStatement& statement = statementUnderWay();
    markUnderWay(statement);
    statement.end();
    statement = ReadStatement{};
    setStatementUnderWay(StatementKind::STATEMENT_NONE, {});
    noteStatementEnds();
}

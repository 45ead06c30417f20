// Input statements: list-directed, from the console input side.
#include "reading/read_statement.h"
#include "statements/run_state.h"
#include "statements/statement_call.h"
#include "textio.h"

namespace textio {
namespace {

// The input statement under way, its call entered; a transfer or an end
// with none begun has no unit to read from.
ReadStatement& enterRead() {
    ReadStatement& statement = runState().read;
    enterStatement(StatementKind::STATEMENT_READ, statement.begun());
    return statement;
}

}  // namespace
}  // namespace textio

using namespace textio;

void beginRead(std::int32_t unit) {
    noteStatementBegins(TracedStatement::READ, unit);
    // Input comes from the console only; numbered units are for output.
    enterStatement(StatementKind::STATEMENT_READ, unit == UNIT_CONSOLE_IN);
    RunState& run = runState();
    run.read.begin(run.console);
}

void getInteger(std::int32_t& variable) { enterRead().readInteger(variable); }

void getReal(float& variable) { enterRead().readReal(variable); }

void endRead() {
    ReadStatement& statement = enterRead();
    statement.end();
    statement = ReadStatement{};
    noteStatementEnds();
}

// Output statements: the items are collected, then endWrite lays out the
// records, list-directed or by the statement's format.
#include "format/formatted_output.h"
#include "output/list_layout.h"
#include "statements/run_state.h"
#include "statements/statement_call.h"
#include "textio.h"

namespace textio {
namespace {

std::optional<Connection> connectionOf(RunState& run, std::int32_t unit) {
    return findOutputConnection(run.console, run.units, unit);
}

// Releases what the statement holds: the items' copies and the format.
// Swapped out, not assigned, so that no buffer is kept for the next one.
void releaseStatement(WriteStatement& statement) {
    WriteStatement released;
    std::swap(statement, released);
}

WriteStatement& begin(std::int32_t unit) {
    noteStatementBegins(TracedStatement::WRITE, unit);
    enterStatement(StatementKind::STATEMENT_WRITE, isOutputUnit(unit));
    RunState& run = runState();
    releaseStatement(run.write);  // whatever an abandoned statement held goes too
    run.write.begun = true;
    run.write.unit = unit;
    return run.write;
}

// The output statement under way, its call entered; an item or an end
// with none begun has no unit to go to.
WriteStatement& enterWrite() {
    WriteStatement& statement = runState().write;
    enterStatement(StatementKind::STATEMENT_WRITE, statement.begun);
    return statement;
}

}  // namespace
}  // namespace textio

using namespace textio;

void beginWrite(std::int32_t unit) { begin(unit); }

void beginWrite(std::int32_t unit, const char* formatText, std::int32_t formatLength) {
    WriteStatement& statement = begin(unit);
    statement.formatted = true;
    statement.format = formatTextOf(formatText, formatLength);
}

void putCharacter(const char* text, std::int32_t length) {
    enterWrite().items.addCharacter(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

void putInteger(std::int32_t value) { enterWrite().items.addInteger(value); }

void putReal(float value) { enterWrite().items.addReal(value); }

void endWrite() {
    WriteStatement& statement = enterWrite();
    std::optional<Connection> connection = connectionOf(runState(), statement.unit);
    // Units are connected only by openUnit; an unconnected one has nowhere to write.
    if (!connection) raiseWithoutUnit(ErrorNumber::INVALID_UNIT);
    connection->startOutput();
    if (statement.formatted) writeFormatted(*connection, statement.format, statement.items);
    else writeListDirected(*connection, statement.items);
    releaseStatement(statement);
    noteStatementEnds();
}

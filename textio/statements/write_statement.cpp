// Output statements: the items are collected, then endWrite lays out the
// records, list-directed or by the statement's format.
#include "errors/raised_conditions.h"
#include "errors/run_time_error.h"
#include "format/formatted_output.h"
#include "output/list_layout.h"
#include "statements/run_state.h"
#include "textio.h"

namespace textio {
namespace {

// The errors of an output statement are reported as WRITE errors on its
// unit's name; on a unit that is not connected, under no heading.
void markUnderWay(const std::optional<Connection>& connection) {
    if (connection) setStatementUnderWay(StatementKind::STATEMENT_WRITE, connection->name());
    else setStatementUnderWay(StatementKind::STATEMENT_NONE, {});
}

[[noreturn]] void raiseWithoutUnit(ErrorNumber number) {
    markUnderWay(std::nullopt);
    raiseRunTimeError(number);
}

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
    reportRaisedConditions();
    if (!isOutputUnit(unit)) raiseWithoutUnit(ErrorNumber::INVALID_UNIT);
    RunState& run = runState();
    markUnderWay(connectionOf(run, unit));
    releaseStatement(run.write);  // whatever an abandoned statement held goes too
    run.write.begun = true;
    run.write.unit = unit;
    return run.write;
}

// The output statement under way; an item or an end with none begun has
// no unit to go to.
WriteStatement& statementUnderWay() {
    WriteStatement& statement = runState().write;
    if (!statement.begun) raiseWithoutUnit(ErrorNumber::INVALID_UNIT);
    return statement;
}

}  // namespace
}  // namespace textio

using namespace textio;

void beginWrite(std::int32_t unit) { begin(unit); }

void beginWrite(std::int32_t unit, const char* formatText, std::int32_t formatLength) {
    WriteStatement& statement = begin(unit);
    statement.formatted = true;
    statement.format = compileFormat(formatText, formatLength);
}

void putCharacter(const char* text, std::int32_t length) {
    reportRaisedConditions();
    statementUnderWay().items.addCharacter(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

void putInteger(std::int32_t value) {
    reportRaisedConditions();
    statementUnderWay().items.addInteger(value);
}

void putReal(float value) {
    reportRaisedConditions();
    statementUnderWay().items.addReal(value);
}

void endWrite() {
    reportRaisedConditions();
    WriteStatement& statement = statementUnderWay();
    std::optional<Connection> connection = connectionOf(runState(), statement.unit);
    // Units are connected only by openUnit; an unconnected one has nowhere to write.
    if (!connection) raiseWithoutUnit(ErrorNumber::INVALID_UNIT);
    markUnderWay(connection);  // an open statement since the begin has ended its own
    connection->startOutput();
    if (statement.formatted) writeFormatted(*connection, statement.format, statement.items);
    else writeListDirected(*connection, statement.items);
    releaseStatement(statement);
    setStatementUnderWay(StatementKind::STATEMENT_NONE, {});
    noteStatementEnds();
}

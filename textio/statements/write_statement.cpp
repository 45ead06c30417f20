// Output statements: the items are collected, then endWrite lays out the
// records, list-directed or by the statement's format.
#include "errors/raised_conditions.h"
#include "errors/run_time_error.h"
#include "format/compiled_format.h"
#include "format/formatted_output.h"
#include "output/list_layout.h"
#include "output/output_items.h"
#include "statements/statement_trace.h"
#include "textio.h"
#include "units/units.h"

namespace textio {
namespace {

// The output statement under way; one at a time.
struct WriteStatement {
    bool begun = false;  // between beginWrite and endWrite
    std::int32_t unit = 0;
    bool formatted = false;
    CompiledFormat format;  // compiled when the statement begins
    OutputItems items;
};

WriteStatement statement;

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

// Releases what the statement holds: the items' copies and the format.
// Swapped out, not assigned, so that no buffer is kept for the next one.
void releaseStatement() {
    WriteStatement released;
    std::swap(statement, released);
}

void begin(std::int32_t unit) {
    noteStatementBegins(TracedStatement::WRITE, unit);
    reportRaisedConditions();
    if (!isOutputUnit(unit)) raiseWithoutUnit(ErrorNumber::INVALID_UNIT);
    markUnderWay(findOutputConnection(unit));
    releaseStatement();  // whatever an abandoned statement held goes too
    statement.begun = true;
    statement.unit = unit;
}

// An item or an end with no statement begun has no unit to go to.
void requireStatement() {
    if (!statement.begun) raiseWithoutUnit(ErrorNumber::INVALID_UNIT);
}

}  // namespace
}  // namespace textio

using namespace textio;

void beginWrite(std::int32_t unit) { begin(unit); }

void beginWrite(std::int32_t unit, const char* formatText, std::int32_t formatLength) {
    begin(unit);
    statement.formatted = true;
    statement.format = compileFormat(formatText, formatLength);
}

void putCharacter(const char* text, std::int32_t length) {
    reportRaisedConditions();
    requireStatement();
    statement.items.addCharacter(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

void putInteger(std::int32_t value) {
    reportRaisedConditions();
    requireStatement();
    statement.items.addInteger(value);
}

void putReal(float value) {
    reportRaisedConditions();
    requireStatement();
    statement.items.addReal(value);
}

void endWrite() {
    reportRaisedConditions();
    requireStatement();
    std::optional<Connection> connection = findOutputConnection(statement.unit);
    // Units are connected only by openUnit; an unconnected one has nowhere to write.
    if (!connection) raiseWithoutUnit(ErrorNumber::INVALID_UNIT);
    markUnderWay(connection);  // an open statement since the begin has ended its own
    connection->startOutput();
    if (statement.formatted) writeFormatted(*connection, statement.format, statement.items);
    else writeListDirected(*connection, statement.items);
    releaseStatement();
    setStatementUnderWay(StatementKind::STATEMENT_NONE, {});
    noteStatementEnds();
}

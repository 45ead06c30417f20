// Output statements: the items are collected, then endWrite lays out the
// records, list-directed or by the statement's format.
#include "errors/raised_conditions.h"
#include "errors/run_time_error.h"
#include "format/compiled_format.h"
#include "format/formatted_output.h"
#include "output/list_layout.h"
#include "output/output_items.h"
#include "textio.h"
#include "units/file_output.h"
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

// Releases what the statement holds: the items' copies and the format.
// Swapped out, not assigned, so that no buffer is kept for the next one.
void releaseStatement() {
    WriteStatement released;
    std::swap(statement, released);
}

void begin(std::int32_t unit) {
    reportRaisedConditions();
    if (!isValidUnit(unit, Direction::OUTPUT))
        raiseRunTimeError(ErrorNumber::INVALID_UNIT, StatementKind::STATEMENT_NONE);
    Connection* connection = findConnection(unit, Direction::OUTPUT);
    setStatementUnderWay(connection ? StatementKind::STATEMENT_WRITE : StatementKind::STATEMENT_NONE,
                         connection ? connection->name() : std::string_view{});
    releaseStatement();  // whatever an abandoned statement held goes too
    statement.begun = true;
    statement.unit = unit;
}

// An item or an end with no statement begun has no unit to go to.
void requireStatement() {
    if (!statement.begun) raiseRunTimeError(ErrorNumber::INVALID_UNIT, StatementKind::STATEMENT_NONE);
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
    Connection* connection = findConnection(statement.unit, Direction::OUTPUT);
    // Units are connected only by openUnit; an unconnected one has nowhere to write.
    if (!connection) raiseRunTimeError(ErrorNumber::INVALID_UNIT, StatementKind::STATEMENT_NONE);
    if (connection->isFile()) startFileOutput(*connection);
    if (statement.formatted) writeFormatted(*connection, statement.format, statement.items);
    else
        writeListDirected(*connection, statement.items);
    releaseStatement();
    setStatementUnderWay(StatementKind::STATEMENT_NONE, {});
}

// Output statements: collecting the items, then carrying the statement out.
#include "output/output_statement.h"

#include "format/format_statement.h"
#include "lifetime/lifetime.h"
#include "output/record_output.h"
#include "textio.h"

namespace textio {
namespace {

// One statement is collected at a time: begin resets it, the put calls append to it and endWrite
// reads it.
OutputStatement statement;
bool formatted = false;

// Null means a valid unit that is not connected; begin lets it pass, and endWrite raises the error
// if it is still unconnected.
Connection* connectionFor(std::int32_t unit) {
    if (!isValidUnit(unit, Direction::Output)) raiseRunTimeError(6314, STATEMENT_NONE);
    return findConnection(unit, Direction::Output);
}

void begin(std::int32_t unit) {
    Connection* connection = connectionFor(unit);
    setStatementUnderWay(connection ? STATEMENT_WRITE : STATEMENT_NONE,
                         connection ? connection->name() : std::string_view{});
    statement.unit = unit;
    // Items hold offsets into the text store, so both are emptied together.
    statement.items.clear();
    statement.text.clear();
}

}  // namespace
}  // namespace textio

using namespace textio;

void beginWrite(std::int32_t unit) {
    begin(unit);
    formatted = false;
}

void beginWrite(std::int32_t unit, const char* formatText, std::int32_t formatLength) {
    begin(unit);
    formatted = true;
    compileFormat(formatText, formatLength);
}

void putCharacter(const char* text, std::int32_t length) {
    // A zero or negative length still adds an item, with no characters.
    std::size_t n = length > 0 ? static_cast<std::size_t>(length) : 0;
    OutputItem item{OutputItem::CHARACTER};
    // Taken before the append, and an offset stays good when the store reallocates: after AB, CDE
    // starts at 2 with length 3.
    item.textStart = statement.text.size();
    item.textLength = n;
    statement.text.append(text, n);
    statement.items.push_back(item);
}

void putInteger(std::int32_t value) {
    OutputItem item{OutputItem::INTEGER};
    item.integer = value;
    statement.items.push_back(item);
}

void putReal(float value) {
    OutputItem item{OutputItem::REAL};
    item.real = value;
    statement.items.push_back(item);
}

void endWrite() {
    Connection* connection = findConnection(statement.unit, Direction::Output);
    // Units are connected only by openUnit; an unconnected one has nowhere to write.
    if (!connection) raiseRunTimeError(6314, STATEMENT_NONE);
    startFileOutput(*connection);
    if (formatted)
        writeFormatted(*connection, statement);
    else
        writeListDirected(*connection, statement);
    // Reached only when no error has ended the run; a later allocation failure is then not
    // reported under this statement.
    setStatementUnderWay(STATEMENT_NONE, {});
}

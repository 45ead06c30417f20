// List-directed input statements: values separated by blanks, tabs,
// commas or record ends, with null values, repeat counts r*value and a
// slash that ends the statement.
#include <cstdint>

#include "lifetime/lifetime.h"
#include "output/record_output.h"
#include "reading/input_source.h"
#include "reading/value_text.h"
#include "textio.h"
#include "units/units.h"

namespace textio {
namespace {

enum class Separator { BLANK, COMMA, SLASH };
enum class Form { PLAIN, PARENTHESISED, QUOTED };

// The state of the input statement under way, set afresh by its first
// transfer.
struct Statement {
    bool opened = false;
    Separator lastSeparator = Separator::COMMA;
    std::uint32_t pendingRepeats = 0;
    ValueText text;  // of the value scanned last, which repeats use again
    Form form = Form::PLAIN;
    bool countRead = false;
    bool endedByRecordEnd = false;
};

Statement statement;

[[noreturn]] void fail(int number) { raiseRunTimeError(number, STATEMENT_READ, "CON"); }

bool isRecordEnd(unsigned char c) { return c == '\r' || c == '\n'; }

void endRecord(unsigned char terminator) {
    input::endRecord(terminator);
    onConsoleReadEnd();
}

void startStatement() {
    Connection* console = findConnection(UNIT_CONSOLE_IN, Direction::Input);
    setStatementUnderWay(STATEMENT_READ, console->name());
    statement = Statement{};
    statement.opened = true;
    if (onConsoleReadStart()) input::discardBuffer();
}

// What follows a closing quotation mark ends the value as its separator.
void endQuoted(unsigned char c) {
    if (isRecordEnd(c)) {
        endRecord(c);
        statement.endedByRecordEnd = true;
    }
    statement.lastSeparator = c == ',' ? Separator::COMMA : c == '/' ? Separator::SLASH : Separator::BLANK;
}

void scanQuoted(unsigned char quote) {
    for (;;) {
        unsigned char c = input::take();
        if (isRecordEnd(c)) {
            endRecord(c);  // a quoted value goes on over records
        } else if (c != quote) {
            statement.text.add(static_cast<char>(c));
        } else {
            unsigned char next = input::take();
            if (next != quote) return endQuoted(next);
            statement.text.add(static_cast<char>(quote));
        }
    }
}

void readRepeatCount() {
    if (statement.countRead) fail(6503);
    std::int32_t count = 0;
    if (statement.text.tooLong()) fail(6101);
    if (int error = convertInteger(statement.text.view(), count)) fail(error);
    if (count < 1) fail(6502);
    statement.pendingRepeats = static_cast<std::uint32_t>(count) - 1;
    statement.countRead = true;
    statement.text.clear();
}

// Scans the next value into the statement's text and form.
void scanValue() {
    ValueText& text = statement.text;
    text.clear();
    statement.form = Form::PLAIN;
    statement.countRead = false;
    statement.endedByRecordEnd = false;
    const bool& counted = statement.countRead;
    Form& form = statement.form;

    for (;;) {
        unsigned char c = input::take();
        if (isRecordEnd(c)) {
            endRecord(c);
            if (!text.empty() || counted) statement.endedByRecordEnd = true;
            c = ' ';
        }
        switch (c) {
        case ' ':
        case '\t':
            if ((text.empty() && !counted) || form == Form::PARENTHESISED) {
                statement.endedByRecordEnd = false;
                continue;
            }
            statement.lastSeparator = Separator::BLANK;
            return;
        case '(':
            if (!text.empty()) break;
            form = Form::PARENTHESISED;
            continue;
        case ')':
            if (form != Form::PARENTHESISED) break;
            statement.lastSeparator = Separator::BLANK;
            return;
        case '\'':
        case '"':
            if (!text.empty()) break;
            form = Form::QUOTED;
            return scanQuoted(c);
        case '*':
            readRepeatCount();
            continue;
        case ',':
            if (text.empty() && !counted && statement.lastSeparator == Separator::BLANK && form == Form::PLAIN) {
                statement.lastSeparator = Separator::COMMA;
                continue;
            }
            if (form == Form::PARENTHESISED) break;
            statement.lastSeparator = Separator::COMMA;
            return;
        case '/':
            statement.lastSeparator = Separator::SLASH;
            return;
        default:
            break;
        }
        text.add(static_cast<char>(c));
    }
}

// Finds the value for the next variable: a repeat, nothing after a slash,
// or a newly scanned value. Returns false for a null value.
bool nextValue() {
    if (!statement.opened) startStatement();
    if (statement.pendingRepeats > 0) {
        --statement.pendingRepeats;
    } else if (statement.lastSeparator == Separator::SLASH) {
        return false;
    } else {
        scanValue();
    }
    if (statement.text.empty()) return false;
    if (statement.form != Form::PLAIN) fail(6504);
    return true;
}

}  // namespace
}  // namespace textio

using namespace textio;

void beginRead(std::int32_t unit) {
    // Input comes from the console only; numbered units are for output.
    if (unit != UNIT_CONSOLE_IN) raiseRunTimeError(6314, STATEMENT_NONE);
    statement = Statement{};
}

void getInteger(std::int32_t& variable) {
    if (!nextValue()) return;
    if (statement.text.tooLong()) fail(6101);
    std::int32_t value = 0;
    if (int error = convertInteger(statement.text.view(), value)) fail(error);
    variable = value;
}

void getReal(float& variable) {
    if (!nextValue()) return;
    if (statement.text.tooLong()) fail(6103);
    float value = 0;
    if (int error = convertReal(statement.text.view(), value)) fail(error);
    variable = value;
}

void endRead() {
    if (!statement.endedByRecordEnd) input::skipRestOfRecord();
    onConsoleReadEnd();
    statement = Statement{};
    setStatementUnderWay(STATEMENT_NONE, {});
}

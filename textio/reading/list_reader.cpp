// The value scanner of list-directed input.
#include "reading/list_reader.h"

#include "characters/control_characters.h"
#include "errors/run_time_error.h"
#include "reading/integer_text.h"
#include "reading/real_text.h"

namespace textio {
namespace {

// Scans list-directed input one character at a time and stores the values in the caller's integers
// and reals. Scanning, conversion and the next read share one ReadStatement: its text and form
// hold the current value, while the pending repeats and the last separator decide whether another
// scan is needed. A statement runs from beginReading through its readInteger and readReal calls to
// endReading. A null value leaves the variable as it was.
bool isRecordEnd(unsigned char c) { return c == CR || c == LF; }

unsigned char take(ReadStatement& statement) { return statement.console->takeByte(); }

void endRecordAt(ReadStatement& statement, unsigned char terminator) { statement.console->endRecordAt(terminator); }

void prepareConsole(ReadStatement& statement) {
    statement.opened = true;
    statement.console->startReading();
}

// What follows a closing quotation mark ends the value as its separator.
void endQuoted(ReadStatement& statement, unsigned char c) {
    if (isRecordEnd(c)) {
        endRecordAt(statement, c);
        statement.endedByRecordEnd = true;
    }
    statement.lastSeparator = c == ',' ? Separator::COMMA : c == '/' ? Separator::SLASH : Separator::BLANK;
}

// A doubled quotation mark stands for one, so 'it''s' yields it's. Telling the two cases apart
// takes one character beyond the closing mark, which is then used up as the separator.
void scanQuoted(ReadStatement& statement, unsigned char quote) {
    for (;;) {
        unsigned char c = take(statement);
        if (isRecordEnd(c)) {
            endRecordAt(statement, c);  // a quoted value goes on over records
        } else if (c != quote) {
            statement.text.add(static_cast<char>(c));
        } else {
            unsigned char next = take(statement);
            if (next != quote) return endQuoted(statement, next);
            statement.text.add(static_cast<char>(quote));
        }
    }
}

// For 3*7 the text holds 3 at the asterisk: two repeats stay pending after the value now being
// scanned. With nothing before the asterisk the text converts to 0 and is refused as a count below
// one.
void readRepeatCount(ReadStatement& statement) {
    if (statement.countRead) raiseRunTimeError(ErrorNumber::SECOND_REPEAT_COUNT);
    std::int32_t count = 0;
    if (statement.text.tooLong()) raiseRunTimeError(ErrorNumber::INVALID_INTEGER);
    if (std::optional<ErrorNumber> error = convertInteger(statement.text.view(), count)) raiseRunTimeError(*error);
    if (count < 1) raiseRunTimeError(ErrorNumber::REPEAT_COUNT_BELOW_ONE);
    statement.pendingRepeats = static_cast<std::uint32_t>(count) - 1;
    statement.countRead = true;
    // Without this, the 7 of 3*7 would be appended to the count's digits.
    statement.text.clear();
}

// Scans the next value into the statement's text and form.
void scanValue(ReadStatement& statement) {
    ValueText& text = statement.text;
    text.clear();
    statement.form = ValueForm::PLAIN;
    statement.countRead = false;
    statement.endedByRecordEnd = false;
    // A reference, because readRepeatCount changes the flag during the loop.
    const bool& counted = statement.countRead;
    ValueForm& form = statement.form;

    for (;;) {
        unsigned char c = take(statement);
        if (isRecordEnd(c)) {
            endRecordAt(statement, c);
            // After a count, even an empty text ends here: 3* at the end of a line gives three
            // null values.
            if (!text.empty() || counted) statement.endedByRecordEnd = true;
            c = ' ';
        }
        switch (c) {
        case ' ':
        case '\t':
            if ((text.empty() && !counted) || form == ValueForm::PARENTHESISED) {
                // Inside parentheses the value goes on past the line end, so the mark set above is
                // withdrawn.
                statement.endedByRecordEnd = false;
                continue;
            }
            statement.lastSeparator = Separator::BLANK;
            return;
        case '(':
            // Leaving the switch with break stores the character as text; continue drops it.
            if (!text.empty()) break;
            form = ValueForm::PARENTHESISED;
            continue;
        case ')':
            if (form != ValueForm::PARENTHESISED) break;
            statement.lastSeparator = Separator::BLANK;
            return;
        case '\'':
        case '"':
            if (!text.empty()) break;
            form = ValueForm::QUOTED;
            return scanQuoted(statement, c);
        case '*': readRepeatCount(statement); continue;
        case ',':
            // In "5 ,6" the blank has already ended the 5, so this comma completes that separator.
            // In "5,,6" the second comma finds COMMA here and returns a null value.
            if (text.empty() && !counted && statement.lastSeparator == Separator::BLANK && form == ValueForm::PLAIN) {
                statement.lastSeparator = Separator::COMMA;
                continue;
            }
            if (form == ValueForm::PARENTHESISED) break;
            statement.lastSeparator = Separator::COMMA;
            return;
        case '/': statement.lastSeparator = Separator::SLASH; return;
        default: break;
        }
        text.add(static_cast<char>(c));
    }
}

// Finds the value for the next variable: a repeat, nothing after a slash,
// or a newly scanned value. Returns false for a null value.
bool nextValue(ReadStatement& statement) {
    if (!statement.opened) prepareConsole(statement);
    // Repeats come before the slash test: 2*5/ must still give its second 5.
    if (statement.pendingRepeats > 0) {
        --statement.pendingRepeats;
    } else if (statement.lastSeparator == Separator::SLASH) {
        return false;
    } else {
        scanValue(statement);
    }
    // Tested before the form, so an empty quoted value or () is null and raises no error.
    if (statement.text.empty()) return false;
    if (statement.form != ValueForm::PLAIN) raiseRunTimeError(ErrorNumber::NOT_A_NUMBER_FORM);
    return true;
}

}  // namespace

void beginReading(ReadStatement& statement, Console& console) {
    statement = ReadStatement{};
    statement.console = &console;
}

// The conversion goes to a local, so a failed one does not touch the variable.
void readInteger(ReadStatement& statement, std::int32_t& variable) {
    if (!nextValue(statement)) return;
    if (statement.text.tooLong()) raiseRunTimeError(ErrorNumber::INVALID_INTEGER);
    std::int32_t value = 0;
    if (std::optional<ErrorNumber> error = convertInteger(statement.text.view(), value)) raiseRunTimeError(*error);
    variable = value;
}

// Repeated text is converted anew for the variable at hand, so 2*5 can fill an integer and then a
// real.
void readReal(ReadStatement& statement, float& variable) {
    if (!nextValue(statement)) return;
    if (statement.text.tooLong()) raiseRunTimeError(ErrorNumber::INVALID_REAL);
    float value = 0;
    if (std::optional<ErrorNumber> error = convertReal(statement.text.view(), value)) raiseRunTimeError(*error);
    variable = value;
}

void endReading(ReadStatement& statement) {
    statement.console->endReading(statement.endedByRecordEnd);
    statement.opened = false;
}

}  // namespace textio

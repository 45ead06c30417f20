// The value scanner of list-directed input.
#include "reading/read_statement.h"

#include "characters/control_characters.h"
#include "errors/run_time_error.h"
#include "reading/integer_text.h"
#include "reading/real_text.h"

namespace textio {
namespace {

bool isRecordEnd(unsigned char c) { return c == CR || c == LF; }

}  // namespace

unsigned char ReadStatement::take() { return console_->takeByte(); }

void ReadStatement::endRecordAt(unsigned char terminator) { console_->endRecordAt(terminator); }

void ReadStatement::prepareConsole() {
    opened_ = true;
    console_->startInputStatement();
}

// What follows a closing quotation mark ends the value as its separator.
void ReadStatement::endQuoted(unsigned char c) {
    // A record end right after the closing quote must be passed to the console here, since this
    // byte never reaches the loop in scanValue.
    if (isRecordEnd(c)) {
        endRecordAt(c);
        endedByRecordEnd_ = true;
    }
    lastSeparator_ = c == ',' ? Separator::COMMA : c == '/' ? Separator::SLASH : Separator::BLANK;
}

// Collects up to the closing quote. A doubled quote stands for one, so 'it''s' gives it's; telling
// the two apart takes one byte past the quote, which endQuoted then uses as the separator.
void ReadStatement::scanQuoted(unsigned char quote) {
    for (;;) {
        unsigned char c = take();
        if (isRecordEnd(c)) {
            endRecordAt(c);  // a quoted value goes on over records
        } else if (c != quote) {
            text_.add(static_cast<char>(c));
        } else {
            unsigned char next = take();
            if (next != quote) return endQuoted(next);
            text_.add(static_cast<char>(quote));
        }
    }
}

void ReadStatement::readRepeatCount() {
    if (countRead_) raiseRunTimeError(ErrorNumber::SECOND_REPEAT_COUNT);
    std::int32_t count = 0;
    // An overlong text holds just its first characters, so it is refused before conversion could
    // read a shortened count.
    if (text_.tooLong()) raiseRunTimeError(ErrorNumber::INVALID_INTEGER);
    if (std::optional<ErrorNumber> error = convertInteger(text_.view(), count)) raiseRunTimeError(*error);
    if (count < 1) raiseRunTimeError(ErrorNumber::REPEAT_COUNT_BELOW_ONE);
    // The value about to be scanned serves the first variable itself: 3*7 leaves 2 pending.
    pendingRepeats_ = static_cast<std::uint32_t>(count) - 1;
    countRead_ = true;
    // The count's digits must not run into the value; countRead_ still tells r* with nothing after
    // it from no value at all.
    text_.clear();
}

// Scans the next value into the statement's text and form.
void ReadStatement::scanValue() {
    ValueText& text = text_;
    text.clear();
    form_ = ValueForm::PLAIN;
    countRead_ = false;
    endedByRecordEnd_ = false;
    // A reference, so that the loop sees the change readRepeatCount makes.
    const bool& counted = countRead_;
    ValueForm& form = form_;

    for (;;) {
        unsigned char c = take();
        if (isRecordEnd(c)) {
            endRecordAt(c);
            if (!text.empty() || counted) endedByRecordEnd_ = true;
            // From here a record end acts as a blank: it ends a value, or is skipped before one or
            // within parentheses.
            c = ' ';
        }
        switch (c) {
        case ' ':
        case '\t':
            // Blanks before a value are skipped, but after a count they end it: "3* " gives three
            // null values.
            if ((text.empty() && !counted) || form == ValueForm::PARENTHESISED) {
                endedByRecordEnd_ = false;
                continue;
            }
            lastSeparator_ = Separator::BLANK;
            return;
        case '(':
            if (!text.empty()) break;
            form = ValueForm::PARENTHESISED;
            continue;
        case ')':
            if (form != ValueForm::PARENTHESISED) break;
            lastSeparator_ = Separator::BLANK;
            return;
        case '\'':
        case '"':
            if (!text.empty()) break;
            form = ValueForm::QUOTED;
            return scanQuoted(c);
        case '*': readRepeatCount(); continue;
        case ',':
            // A comma after a blank belongs to the same separator: "1 ,2" holds two values, while
            // "1 ,,2" has a null between them. A statement starts with COMMA, so a leading comma
            // is a null value.
            if (text.empty() && !counted && lastSeparator_ == Separator::BLANK && form == ValueForm::PLAIN) {
                lastSeparator_ = Separator::COMMA;
                continue;
            }
            // Within parentheses a comma is part of the text.
            if (form == ValueForm::PARENTHESISED) break;
            lastSeparator_ = Separator::COMMA;
            return;
        case '/': lastSeparator_ = Separator::SLASH; return;
        default: break;
        }
        text.add(static_cast<char>(c));
    }
}

// Finds the value for the next variable: a repeat, nothing after a slash,
// or a newly scanned value. Returns false for a null value.
bool ReadStatement::nextValue() {
    if (!opened_) prepareConsole();
    // Repeats come before the slash test: "2*7/" gives 7 to two variables and leaves the third as
    // it was.
    if (pendingRepeats_ > 0) {
        --pendingRepeats_;
    } else if (lastSeparator_ == Separator::SLASH) {
        return false;
    } else {
        scanValue();
    }
    if (text_.empty()) return false;
    if (form_ != ValueForm::PLAIN) raiseRunTimeError(ErrorNumber::NOT_A_NUMBER_FORM);
    return true;
}

// Resetting everything keeps pending repeats or a slash of an earlier statement out of this one.
void ReadStatement::begin(Console& console) {
    *this = ReadStatement{};
    console_ = &console;
}

void ReadStatement::readInteger(std::int32_t& variable) {
    if (!nextValue()) return;
    if (text_.tooLong()) raiseRunTimeError(ErrorNumber::INVALID_INTEGER);
    // Converted into a local, so the variable changes only on success.
    std::int32_t value = 0;
    if (std::optional<ErrorNumber> error = convertInteger(text_.view(), value)) raiseRunTimeError(*error);
    variable = value;
}

// Whole numbers and exponents without a letter are accepted too: 5 gives 5.0 and 1+3 gives 1000.
void ReadStatement::readReal(float& variable) {
    if (!nextValue()) return;
    if (text_.tooLong()) raiseRunTimeError(ErrorNumber::INVALID_REAL);
    float value = 0;
    if (std::optional<ErrorNumber> error = convertReal(text_.view(), value)) raiseRunTimeError(*error);
    variable = value;
}

void ReadStatement::end() {
    // Tells the console whether the last scan already consumed its record's end.
    console_->endInputStatement(endedByRecordEnd_);
    // console_ stays set, so begun() holds until the caller replaces the statement, as endRead
    // does.
    opened_ = false;
}

}  // namespace textio

// List-directed input statements: values separated by blanks, tabs,
// commas or record ends, with null values, repeat counts r*value and a
// slash that ends the statement.
#pragma once

#include <cstdint>
#include <string_view>

#include "reading/value_text.h"
#include "units/console.h"

namespace textio {

enum class Separator { BLANK, COMMA, SLASH };
enum class ValueForm { PLAIN, PARENTHESISED, QUOTED };

// One list-directed input statement on the console input side: its
// values are scanned from the console's bytes as each variable asks.
class ReadStatement {
public:
    // Begins the statement, afresh; nothing is read. The first transfer
    // prepares the console.
    void begin(Console& console);

    // Whether a statement is begun and not ended, and its unit's name.
    bool begun() const { return console_ != nullptr; }
    std::string_view unitName() const { return console_->name(); }

    // Each scans the next value and stores it, or leaves the variable as
    // it was for a null value. Raise the reader's errors.
    void readInteger(std::int32_t& variable);
    void readReal(float& variable);

    // Ends the statement: the rest of the current record is discarded.
    void end();

private:
    Console* console_ = nullptr;
    bool opened_ = false;  // the first transfer has prepared the console
    Separator lastSeparator_ = Separator::COMMA;
    std::uint32_t pendingRepeats_ = 0;
    ValueText text_;  // of the value scanned last, which repeats use again
    ValueForm form_ = ValueForm::PLAIN;
    bool countRead_ = false;
    bool endedByRecordEnd_ = false;

    unsigned char take();
    void endRecordAt(unsigned char terminator);
    void prepareConsole();
    void endQuoted(unsigned char c);
    void scanQuoted(unsigned char quote);
    void readRepeatCount();
    void scanValue();
    bool nextValue();
};

}  // namespace textio

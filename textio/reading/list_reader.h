// List-directed input statements: values separated by blanks, tabs,
// commas or record ends, with null values, repeat counts r*value and a
// slash that ends the statement.
#pragma once

#include <cstdint>

#include "reading/value_text.h"
#include "units/console.h"

namespace textio {

enum class Separator { BLANK, COMMA, SLASH };
enum class ValueForm { PLAIN, PARENTHESISED, QUOTED };

// The state of one input statement, set afresh by beginReading; the
// first transfer prepares the console.
struct ReadStatement {
    Console* console = nullptr;
    bool opened = false;  // the first transfer has prepared the console
    Separator lastSeparator = Separator::COMMA;
    std::uint32_t pendingRepeats = 0;
    ValueText text;  // of the value scanned last, which repeats use again
    ValueForm form = ValueForm::PLAIN;
    bool countRead = false;
    bool endedByRecordEnd = false;
};

// Begins a statement on the console input side; nothing is read.
void beginReading(ReadStatement& statement, Console& console);

// Each scans the next value and stores it, or leaves the variable as it
// was for a null value. Raises the reader's errors.
void readInteger(ReadStatement& statement, std::int32_t& variable);
void readReal(ReadStatement& statement, float& variable);

// Ends the statement: the rest of the current record is discarded.
void endReading(ReadStatement& statement);

}  // namespace textio

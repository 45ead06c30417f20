// The message of every run-time error, the floating-point trap's included;
// those of a formatted statement's format and items are the fault table's
// (textio_format.hpp).
#include "errors/messages.h"

#include "textio_format.hpp"

namespace textio {
namespace {

// One row of the table. ErrorKey converts implicitly from either enum, and the enum's type
// supplies the letter, so 6101 makes F6101 from INVALID_INTEGER and M6101 from
// TrapNumber::INVALID, two separate keys.
struct Message {
    ErrorKey key;
    std::string_view text;
};

// Row order does not affect a lookup, since the assertion below keeps the keys distinct. It does
// not notice an error number left without a row: that still compiles, and findMessage then returns
// an empty text.
constexpr Message MESSAGES[] = {
    {ErrorNumber::INTEGER_OUT_OF_RANGE, "integer value out of range"},
    {ErrorNumber::INVALID_INTEGER, "invalid integer"},
    {ErrorNumber::REAL_OUT_OF_RANGE, "real value out of range"},
    {ErrorNumber::INVALID_REAL, "invalid real"},
    {ErrorNumber::REAL_BEYOND_SINGLE, "real value beyond single-precision range"},
    {ErrorNumber::SECOND_NUMBER_SIGN, "second number sign in a based integer"},
    {ErrorNumber::BASE_OUT_OF_RANGE, "base of a based integer not in range 2 to 36"},
    {ErrorNumber::INVALID_UNIT, "invalid unit number"},
    {ErrorNumber::INPUT_LINE_TOO_LONG, "input line too long"},
    {ErrorNumber::CANNOT_OPEN, "cannot open file"},
    {ErrorNumber::OPEN_ACCESS_DENIED, "access denied"},
    {ErrorNumber::FILE_ALREADY_EXISTS, "file already exists"},
    {ErrorNumber::FILE_NOT_FOUND, "file not found"},
    {ErrorNumber::TOO_MANY_OPEN_FILES, "too many open files"},
    {ErrorNumber::TOO_MANY_UNITS, "too many units connected"},
    {ErrorNumber::WRITE_NOT_ALLOWED, "write not allowed"},
    {ErrorNumber::DISK_FULL, "no space left on device"},
    {ErrorNumber::CANNOT_READ_INPUT, "cannot read standard input"},
    {ErrorNumber::END_OF_INPUT, "end of input"},
    {ErrorNumber::REPEAT_COUNT_BELOW_ONE, "repeat count below 1"},
    {ErrorNumber::SECOND_REPEAT_COUNT, "second repeat count"},
    {ErrorNumber::NOT_A_NUMBER_FORM, "invalid value for a numeric variable"},
    {ErrorNumber::OUT_OF_MEMORY, "out of memory"},
    {TrapNumber::INVALID, "floating-point error: invalid"},
    {TrapNumber::DIVIDE_BY_ZERO, "floating-point error: divide by zero"},
    {TrapNumber::OVERFLOWED, "floating-point error: overflow"},
};

// The fault rows hold bare numbers; the cast to ErrorNumber gives them the letter F, so an M key
// never matches here, even with an equal number.
constexpr bool inTheFaultTable(ErrorKey key) {
    for (const detail::FaultRow& row : detail::FORMAT_FAULTS)
        if (key == ErrorKey(static_cast<ErrorNumber>(row.number))) return true;
    return false;
}

constexpr bool eachKeyOnce() {
    for (const Message& a : MESSAGES) {
        int found = 0;
        // The inner loop also meets the row itself, so a unique key counts 1 and a repeated one 2
        // or more.
        for (const Message& b : MESSAGES) found += a.key == b.key;
        if (found != 1 || inTheFaultTable(a.key)) return false;
    }
    return true;
}
static_assert(eachKeyOnce(), "a letter and number with two messages");

}  // namespace

// Scans this table, then the fault table; no key is in both, so the order of the two loops cannot
// change the answer.
std::string_view findMessage(ErrorKey key) {
    for (const Message& message : MESSAGES)
        if (message.key == key) return message.text;
    for (const detail::FaultRow& row : detail::FORMAT_FAULTS)
        if (key == ErrorKey(static_cast<ErrorNumber>(row.number))) return row.message;
    // The report still shows the letter and number for such a key, and under a heading with a unit
    // it drops the "- " as well.
    return {};
}

}  // namespace textio

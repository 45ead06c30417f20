// The message of every run-time error, the floating-point trap's included.
#include "errors/messages.h"

namespace textio {
namespace {

struct Message {
    ErrorKey key;
    std::string_view text;
};

constexpr Message MESSAGES[] = {
    {keyOf(ErrorNumber::INTEGER_OUT_OF_RANGE), "integer value out of range"},
    {keyOf(ErrorNumber::INVALID_INTEGER), "invalid integer"},
    {keyOf(ErrorNumber::REAL_OUT_OF_RANGE), "real value out of range"},
    {keyOf(ErrorNumber::INVALID_REAL), "invalid real"},
    {keyOf(ErrorNumber::REAL_BEYOND_SINGLE), "real value beyond single-precision range"},
    {keyOf(ErrorNumber::CHARACTER_ITEM_NEEDS_A), "A edit descriptor expected for a character item"},
    {keyOf(ErrorNumber::REAL_ITEM_NEEDS_F), "F edit descriptor expected for a real item"},
    {keyOf(ErrorNumber::INTEGER_ITEM_NEEDS_DESCRIPTOR), "edit descriptor expected for an integer item"},
    {keyOf(ErrorNumber::SECOND_NUMBER_SIGN), "second number sign in a based integer"},
    {keyOf(ErrorNumber::BASE_OUT_OF_RANGE), "base of a based integer not in range 2 to 36"},
    {keyOf(ErrorNumber::INVALID_UNIT), "invalid unit number"},
    {keyOf(ErrorNumber::INPUT_LINE_TOO_LONG), "input line too long"},
    {keyOf(ErrorNumber::CANNOT_OPEN), "cannot open file"},
    {keyOf(ErrorNumber::OPEN_ACCESS_DENIED), "access denied"},
    {keyOf(ErrorNumber::FILE_ALREADY_EXISTS), "file already exists"},
    {keyOf(ErrorNumber::FILE_NOT_FOUND), "file not found"},
    {keyOf(ErrorNumber::TOO_MANY_OPEN_FILES), "too many open files"},
    {keyOf(ErrorNumber::TOO_MANY_UNITS), "too many units connected"},
    {keyOf(ErrorNumber::WRITE_NOT_ALLOWED), "write not allowed"},
    {keyOf(ErrorNumber::DISK_FULL), "no space left on device"},
    {keyOf(ErrorNumber::CANNOT_READ_INPUT), "cannot read standard input"},
    {keyOf(ErrorNumber::END_OF_INPUT), "end of input"},
    {keyOf(ErrorNumber::REPEAT_COUNT_BELOW_ONE), "repeat count below 1"},
    {keyOf(ErrorNumber::SECOND_REPEAT_COUNT), "second repeat count"},
    {keyOf(ErrorNumber::NOT_A_NUMBER_FORM), "invalid value for a numeric variable"},
    {keyOf(ErrorNumber::OUT_OF_MEMORY), "out of memory"},
    {keyOf(ErrorNumber::FORMAT_NUMBER_EXPECTED), "number expected in format"},
    {keyOf(ErrorNumber::FORMAT_PARENTHESIS_EXPECTED), "format must begin with ("},
    {keyOf(ErrorNumber::FORMAT_COUNT_NOT_ALLOWED), "repeat count not allowed here in format"},
    {keyOf(ErrorNumber::FORMAT_NESTED_TOO_DEEP), "groups nested too deeply in format"},
    {keyOf(ErrorNumber::FORMAT_POINT_EXPECTED), "decimal point expected in format"},
    {keyOf(ErrorNumber::FORMAT_ENDS_EARLY), "unexpected end of format"},
    {keyOf(ErrorNumber::FORMAT_INVALID_CHARACTER), "invalid character in format"},
    {keyOf(ErrorNumber::FORMAT_NUMBER_TOO_LARGE), "number too large in format"},
    {keyOf(TrapNumber::INVALID), "floating-point error: invalid"},
    {keyOf(TrapNumber::DIVIDE_BY_ZERO), "floating-point error: divide by zero"},
    {keyOf(TrapNumber::OVERFLOWED), "floating-point error: overflow"},
};

constexpr bool sameKey(ErrorKey a, ErrorKey b) { return a.letter == b.letter && a.number == b.number; }

constexpr bool eachKeyOnce() {
    for (const Message& a : MESSAGES) {
        int found = 0;
        for (const Message& b : MESSAGES) found += sameKey(a.key, b.key);
        if (found != 1) return false;
    }
    return true;
}
static_assert(eachKeyOnce(), "a letter and number with two messages");

}  // namespace

std::string_view findMessage(ErrorKey key) {
    for (const Message& message : MESSAGES)
        if (sameKey(message.key, key)) return message.text;
    return {};
}

}  // namespace textio

// The message of every run-time error number.
#include "errors/run_time_error.h"

namespace textio {
namespace {

struct Message {
    ErrorNumber number;
    std::string_view text;
};

constexpr Message MESSAGES[] = {
    {INTEGER_OUT_OF_RANGE, "integer value out of range"},
    {INVALID_INTEGER, "invalid integer"},
    {REAL_OUT_OF_RANGE, "real value out of range"},
    {INVALID_REAL, "invalid real"},
    {REAL_BEYOND_SINGLE, "real value beyond single-precision range"},
    {CHARACTER_ITEM_NEEDS_A, "A edit descriptor expected for a character item"},
    {REAL_ITEM_NEEDS_F, "F edit descriptor expected for a real item"},
    {INTEGER_ITEM_NEEDS_DESCRIPTOR, "edit descriptor expected for an integer item"},
    {SECOND_NUMBER_SIGN, "second number sign in a based integer"},
    {BASE_OUT_OF_RANGE, "base of a based integer not in range 2 to 36"},
    {INVALID_UNIT, "invalid unit number"},
    {INPUT_LINE_TOO_LONG, "input line too long"},
    {CANNOT_OPEN, "cannot open file"},
    {OPEN_ACCESS_DENIED, "access denied"},
    {FILE_ALREADY_EXISTS, "file already exists"},
    {FILE_NOT_FOUND, "file not found"},
    {TOO_MANY_OPEN_FILES, "too many open files"},
    {TOO_MANY_UNITS, "too many units connected"},
    {WRITE_NOT_ALLOWED, "write not allowed"},
    {DISK_FULL, "no space left on device"},
    {CANNOT_READ_INPUT, "cannot read standard input"},
    {END_OF_INPUT, "end of input"},
    {REPEAT_COUNT_BELOW_ONE, "repeat count below 1"},
    {SECOND_REPEAT_COUNT, "second repeat count"},
    {NOT_A_NUMBER_FORM, "invalid value for a numeric variable"},
    {OUT_OF_MEMORY, "out of memory"},
    {FORMAT_NUMBER_EXPECTED, "number expected in format"},
    {FORMAT_PARENTHESIS_EXPECTED, "format must begin with ("},
    {FORMAT_COUNT_NOT_ALLOWED, "repeat count not allowed here in format"},
    {FORMAT_NESTED_TOO_DEEP, "groups nested too deeply in format"},
    {FORMAT_POINT_EXPECTED, "decimal point expected in format"},
    {FORMAT_ENDS_EARLY, "unexpected end of format"},
    {FORMAT_INVALID_CHARACTER, "invalid character in format"},
    {FORMAT_NUMBER_TOO_LARGE, "number too large in format"},
};

}  // namespace

std::string_view messageFor(ErrorNumber number) {
    for (const Message& message : MESSAGES)
        if (message.number == number) return message.text;
    return {};
}

}  // namespace textio

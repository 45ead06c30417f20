// Every run-time error number, named once, in its family. A report shows
// the family's letter before the number: F for the errors of statements,
// M for the floating-point trap. The same number can stand in both
// families with different meanings (F6104 a real input beyond single
// precision, M6104 an overflow), so a message is keyed by both.
#pragma once

#include "textio_format.hpp"

namespace textio {

// The F family: what statements find wrong with input, items, units,
// files, memory and format texts.
enum class ErrorNumber : int {
    // Input values.
    INTEGER_OUT_OF_RANGE = 6100,    // an integer beyond 32 bits
    INVALID_INTEGER = 6101,         // not an integer
    REAL_OUT_OF_RANGE = 6102,       // a real beyond double precision
    INVALID_REAL = 6103,            // not a real
    REAL_BEYOND_SINGLE = 6104,      // a real beyond single precision
    SECOND_NUMBER_SIGN = 6302,      // a based integer with a second #
    BASE_OUT_OF_RANGE = 6303,       // a based integer's base not in 2 to 36
    INPUT_LINE_TOO_LONG = 6407,     // a console line filled the whole input buffer
    CANNOT_READ_INPUT = 6500,       // standard input failed or is missing
    END_OF_INPUT = 6501,            // no more input, or a line ending in Ctrl+Z
    REPEAT_COUNT_BELOW_ONE = 6502,  // r* with r < 1
    SECOND_REPEAT_COUNT = 6503,     // r*s* in one value
    NOT_A_NUMBER_FORM = 6504,       // a quoted or parenthesised value for a number

    // Items of an output statement; a formatted statement raises these
    // and the faults of its format text by the table of textio_format.hpp.
    CHARACTER_ITEM_NEEDS_A = detail::errorNumberOf(detail::FormatFault::TEXT_LEFT_OVER),
    REAL_ITEM_NEEDS_F = detail::errorNumberOf(detail::FormatFault::REAL_LEFT_OVER),
    INTEGER_ITEM_NEEDS_DESCRIPTOR = detail::errorNumberOf(detail::FormatFault::INTEGER_LEFT_OVER),

    // Units and files.
    INVALID_UNIT = 6314,         // a unit number a statement cannot use
    CANNOT_OPEN = 6412,          // an invalid request, or any other reason
    OPEN_ACCESS_DENIED = 6414,   // access denied in its forms, a directory
    FILE_ALREADY_EXISTS = 6415,  // a file appeared while it was being created
    FILE_NOT_FOUND = 6416,       // the file or its path is not there
    TOO_MANY_OPEN_FILES = 6417,  // no handle left
    TOO_MANY_UNITS = 6418,       // the unit table is full
    WRITE_NOT_ALLOWED = 6421,    // a write or cut refused, a locked region
    DISK_FULL = 6422,            // no room left for a write

    OUT_OF_MEMORY = 6700,  // an allocation failed, or a record too long to hold
};

// The M family: the trapped floating-point conditions.
enum class TrapNumber : int {
    INVALID = 6101,
    DIVIDE_BY_ZERO = 6103,
    OVERFLOWED = 6104,  // not OVERFLOW, a macro of some C libraries' <math.h>
};

// What a report shows of an error and its message is found by: the
// family's letter and the number. Every error number of either family is
// one, so the numbers stand for their keys.
struct ErrorKey {
    char letter;
    int number;

    constexpr ErrorKey(ErrorNumber f) : letter('F'), number(static_cast<int>(f)) {}
    constexpr ErrorKey(TrapNumber m) : letter('M'), number(static_cast<int>(m)) {}
    friend constexpr bool operator==(const ErrorKey&, const ErrorKey&) = default;
};

}  // namespace textio

/*
 * Builds the text of run-time error reports from two fixed tables, one giving the message of each
 * F error and one the condition of each M error. fReport and mReport each compose the first line,
 * look the number up and hand both to reportOf, which sets the line ends; readReport is fReport
 * with a fixed heading and unit. A number missing from its table ends the process through unknown,
 * so no caller gets an empty text. The tables are built on first use and only read afterwards.
 */
#include "support/messages.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace support {
namespace {

// A number the tables do not know is a mistake of the test itself: it
// stops at once and says which.
[[noreturn]] void unknown(char letter, int number) {
    // Written to stderr, which is not fully buffered, because abort need not flush open streams.
    std::fprintf(stderr, "no message known for error %c%d\n", letter, number);
    std::abort();
}

// With "F6501: READ(CON)" and "end of input" this gives CR LF, "run-time error F6501: READ(CON)",
// CR LF, "- end of input", CR LF.
std::string reportOf(const std::string& line, const std::string& message) {
    return "\r\nrun-time error " + line + "\r\n- " + message + "\r\n";
}

}  // namespace

std::string messageOf(int number) {
    // A number listed twice would compile, and one of its texts would be dropped silently.
    static const std::map<int, std::string> messages = {
        {6100, "integer value out of range"},
        {6101, "invalid integer"},
        {6102, "real value out of range"},
        {6103, "invalid real"},
        {6104, "real value beyond single-precision range"},
        {6205, "A edit descriptor expected for a character item"},
        {6206, "F edit descriptor expected for a real item"},
        {6207, "edit descriptor expected for an integer item"},
        {6208, "I, B, O or Z edit descriptor met a real item"},
        {6209, "I, B, O or Z edit descriptor met a character item"},
        {6302, "second number sign in a based integer"},
        {6303, "base of a based integer not in range 2 to 36"},
        {6314, "invalid unit number"},
        {6407, "input line too long"},
        {6412, "cannot open file"},
        {6414, "access denied"},
        {6415, "file already exists"},
        {6416, "file not found"},
        {6417, "too many open files"},
        {6418, "too many units connected"},
        {6421, "write not allowed"},
        {6422, "no space left on device"},
        {6500, "cannot read standard input"},
        {6501, "end of input"},
        {6502, "repeat count below 1"},
        {6503, "second repeat count"},
        {6504, "invalid value for a numeric variable"},
        {6700, "out of memory"},
        {6980, "number expected in format"},
        {6981, "format must begin with ("},
        {6983, "repeat count not allowed here in format"},
        {6984, "minimum digits exceed the field width in format"},
        {6986, "groups nested too deeply in format"},
        {6987, "decimal point expected in format"},
        {6988, "unexpected end of format"},
        {6989, "invalid character in format"},
        {6991, "number too large in format"},
    };
    auto found = messages.find(number);
    // Must come before the dereference, since end() points at no entry.
    if (found == messages.end()) unknown('F', number);
    return found->second;
}

std::string fReport(int number, const std::string& heading, const std::string& unit) {
    // Appended rather than "F" + std::to_string(number), which GCC 12 at
    // -O3 takes for an overlapping copy (-Wrestrict).
    std::string line = "F";
    line += std::to_string(number);
    // An empty heading drops the unit too, even when one is given.
    if (!heading.empty()) line += ": " + heading + "(" + unit + ")";
    return reportOf(line, messageOf(number));
}

// Needs its own table because numbers overlap: 6103 is "invalid real" as an F error but "divide by
// zero" here.
std::string mReport(int number) {
    static const std::map<int, std::string> conditions = {
        {6101, "invalid"},
        {6103, "divide by zero"},
        {6104, "overflow"},
    };
    auto found = conditions.find(number);
    if (found == conditions.end()) unknown('M', number);
    std::string line = "M";
    line += std::to_string(number);
    return reportOf(line + ": MATH", "floating-point error: " + found->second);
}

std::string readReport(int number) { return fReport(number, "READ", "CON"); }

}  // namespace support

// The run-time error reports as the programs write them, and the message
// line of each error. One builder for every report the tests expect,
// F errors and the floating-point trap's M errors alike.
#pragma once

#include <string>

namespace support {

// The message of F error `number`.
std::string messageOf(int number);

// The whole report of F error `number`: CR LF, the line with the number and
// the statement's heading ("OPEN", "CLOSE", "WRITE" or "READ") with the
// unit's name, none for an error outside a statement, and the message line.
std::string fReport(int number, const std::string& heading = "", const std::string& unit = "");

// The whole report of the floating-point trap's M error `number`: 6101
// invalid operation, 6103 division by zero, 6104 overflow; under the
// heading MATH.
std::string mReport(int number);

// The report of F error `number` raised by an input statement on the console.
std::string readReport(int number);

}  // namespace support

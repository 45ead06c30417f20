// The message line of each run-time error report, as the programs write it.
#pragma once

#include <string>

namespace support {

std::string messageOf(int number);

// The whole report of an error raised by an input statement on the console.
std::string readReport(int number);

}  // namespace support

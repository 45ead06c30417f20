// The control characters that frame records and the report, and the one
// that marks the end of console input.
#pragma once

#include <string_view>

namespace textio {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr std::string_view CRLF = "\r\n";
constexpr char CTRL_Z = '\x1A';

}  // namespace textio

// The control characters that frame records, line control and the report,
// and the one that marks the end of console input. At the bottom of the
// library beside the platform: every layer above may use them.
#pragma once

#include <string_view>

namespace textio {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char FF = '\f';
constexpr std::string_view CRLF = "\r\n";
constexpr char CTRL_Z = '\x1A';

}  // namespace textio

// Record output: how a finished record becomes bytes on the console, with
// its line control, or in a file, followed by CR LF.
#pragma once

#include <string_view>

#include "units/connection.h"

namespace textio {

// Writes one record in the connection's record mode.
void writeRecord(Connection& connection, std::string_view record);

// The start of an input statement on the shared console: ends an open
// line with CR LF. Returns whether it did.
bool onConsoleReadStart(Connection& console);

// A record end read on the shared console: the line is no longer open.
void onConsoleReadEnd(Connection& console);

// Ends an open console line at the end of the program.
void finishConsoleLine(Connection& console);

}  // namespace textio

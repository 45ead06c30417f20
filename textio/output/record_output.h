// Record output: how a finished record becomes bytes on the console or in
// a file, and the state of the console line.
#pragma once

#include <string_view>

#include "units/units.h"

namespace textio {

// A console record has been written and the advance ending its line has not.
extern bool consoleLineOpen;

// Writes one record in the connection's record mode.
void writeRecord(Connection& connection, std::string_view record);

// The file step of an output statement: the first one on a file that
// existed cuts it at the write position.
void startFileOutput(Connection& connection);

// Writes what waits in a file unit's output block. Used at close.
void flushOutput(Connection& connection);

// Console input hooks, acting only on the shared console unit. The start
// hook returns whether it ended an open line.
bool onConsoleReadStart();
void onConsoleReadEnd();

// Ends an open console line at the end of the program.
void finishConsoleLine();

}  // namespace textio

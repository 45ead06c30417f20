// The output block of a file unit: records are collected in 1024 bytes
// and a block is written only when it is full and more is coming, or when
// the unit is closed.
#pragma once

#include <string_view>

#include "errors/run_time_error.h"
#include "units/connection.h"

namespace textio {

// The file step of an output statement: the first one on a file that
// existed cuts it at the write position. A failed cut is a WRITE error.
void startFileOutput(Connection& file);

// Appends bytes to the block, writing each block that fills before more
// comes. A failed write is a WRITE error.
void appendToFile(Connection& file, std::string_view bytes);

// Writes what waits in the block, when the unit is closed. A failed
// write is a CLOSE error.
void flushOutput(Connection& file);

}  // namespace textio

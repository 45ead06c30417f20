// Standard input as the reader sees it: blocks of at most 132 bytes in the
// console input unit's block, and records that end at a CR or LF.
#pragma once

#include "units/connection.h"

namespace textio {

// The next byte of standard input, reading a new block when the current
// one is used up. Raises CANNOT_READ_INPUT, END_OF_INPUT or
// INPUT_LINE_TOO_LONG as a read demands.
unsigned char takeInputByte(Connection& console);

// The record ended at `terminator` (CR or LF), just taken. On a character
// device the rest of the block goes; from a file or pipe everything up to
// and including the next LF.
void skipPastRecordEnd(Connection& console, unsigned char terminator);

// Skips the rest of the current record, at the end of a statement.
void skipRestOfRecord(Connection& console);

// Forgets what the block holds.
void discardInputBlock(Connection& console);

}  // namespace textio

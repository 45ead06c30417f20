// Standard input as the reader sees it: blocks of at most 132 bytes, and
// records that end at a CR or LF.
#pragma once

namespace textio::input {

// The next byte of standard input, reading a new block when the current
// one is used up. Raises 6500, 6501 or 6407 as a read demands.
unsigned char take();

// The record ended at `terminator` (CR or LF), just taken. On a character
// device the rest of the block goes; from a file or pipe everything up to
// and including the next LF.
void endRecord(unsigned char terminator);

// Skips the rest of the current record, at the end of a statement.
void skipRestOfRecord();

// Forgets what the buffer holds.
void discardBuffer();

}  // namespace textio::input

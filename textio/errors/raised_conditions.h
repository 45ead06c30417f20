// The floating-point report where the processor cannot trap: the
// conditions the trap would have stopped at are found in the status flags
// instead, whenever the program hands control to the library.
#pragma once

namespace textio {

// Where the traps are delivered, nothing. Otherwise the flags of invalid
// operation, division by zero and overflow are tested and cleared, and a
// raised one ends the run with exactly the report of its trap. Called at
// every statement call and when the main routine returns: the only places
// where the program's own arithmetic can have raised one since the last
// look, so that nothing of a statement is written after it.
void reportRaisedConditions();

}  // namespace textio

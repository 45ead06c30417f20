// The floating-point environment on POSIX systems, apart from the rest of
// the platform, so that a platform of another kind (the tests' simulated
// one) sets it up, reads a trap and holds traps exactly as a run does.
#pragma once

#include "platform/platform.h"

namespace textio::platform {

// Sets the environment startProcess promises: 53-bit significand, round
// to nearest, traps on invalid, divide by zero and overflow, no flag
// pending. How a trap reaches the program is the caller's. `wanted` is
// the watch asked for: TRAPS where the processor cannot trap, and the
// other two always (a run as if it could not, or kept no flags), leave all
// three masked, and conditionWatch() says which watch is in force.
void setFloatingPointEnvironment(ConditionWatch wanted);

// The condition a SIGFPE stands for, from the signal's si_code.
FpCondition conditionOfSignalCode(int code);

// conditionWatch, takeRaisedConditions, holdTraps and releaseTraps of
// platform.h are defined with these.

}  // namespace textio::platform

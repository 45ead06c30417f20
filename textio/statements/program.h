// The start and the end of a program run.
#pragma once

namespace textio {

// Everything before the main routine: the standard streams and the
// floating-point environment, the console units, reporting, the
// allocation failure handler. Nothing is written.
void startProgram();

// Closes every numbered unit, which writes its waiting output, finishes
// the console line and exits with `status`.
[[noreturn]] void endProgram(int status);

}  // namespace textio

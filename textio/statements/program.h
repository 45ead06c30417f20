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

// The main routine has returned `result`: what its arithmetic raised after
// its last statement is reported as the trap would have reported it; then
// the run ends with `result`.
[[noreturn]] void finishRun(int result);

}  // namespace textio

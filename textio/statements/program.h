// The start and the end of a program run.
#pragma once

namespace textio {

class FileUnit;
struct RunState;

// Everything before the main routine: the standard streams and the
// floating-point environment, the console units, reporting, the
// allocation failure handler. Nothing is written.
void startProgram();

// Closes one file unit as the end of the run closes each: what waits in
// its block is written, and an error there is reported as its CLOSE.
void closeUnit(RunState& run, FileUnit& file);

// Closes every numbered unit, which writes its waiting output, finishes
// the console line and exits with `status`.
[[noreturn]] void endProgram(int status);

// The main routine has returned `result`: what its arithmetic raised after
// its last statement is reported as the trap would have reported it; then
// the run ends with `result`.
[[noreturn]] void finishRun(int result);

}  // namespace textio

// The floating-point report where the processor neither traps nor keeps
// status flags (WebAssembly): each operation of the program's checked
// arithmetic is looked at as it is done, from its operands and its result.
#pragma once

namespace textio {

enum class RealOperation { ADD, SUBTRACT, MULTIPLY, DIVIDE };

// Where the conditions are found by checks, ends the run with exactly the
// report of the trap when `result` of `left` `operation` `right` raised
// invalid, divide by zero or overflow. Elsewhere nothing: the trap has
// already stopped the operation, or the flag waits for the next statement.
void checkOperation(RealOperation operation, double left, double right, double result);

// The same for the rounding of `value` to single precision as it is stored.
void checkStore(double value, float stored);

}  // namespace textio

// The floating-point report from the status flags, where the processor
// cannot trap.
#include "errors/raised_conditions.h"

#include "errors/run_time_error.h"
#include "platform/platform.h"

namespace textio {

void reportRaisedConditions() {
    if (platform::conditionWatch() != platform::ConditionWatch::STATUS_FLAGS) return;
    platform::RaisedConditions raised = platform::takeRaisedConditions();
    // An infinity from an overflow or a division by zero can make a later
    // operation invalid; the trap would have stopped at the cause.
    if (raised.overflow) onFloatingPointTrap(platform::FpCondition::OVERFLOWED);
    if (raised.divideByZero) onFloatingPointTrap(platform::FpCondition::DIVIDE_BY_ZERO);
    if (raised.invalid) onFloatingPointTrap(platform::FpCondition::INVALID);
}

}  // namespace textio

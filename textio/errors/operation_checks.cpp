// The conditions of one IEEE operation, told from its operands and its
// result as the processor's flags would have told them.
#include "errors/operation_checks.h"

#include <cmath>

#include "errors/run_time_error.h"
#include "platform/platform.h"

namespace textio {
namespace {

using platform::FpCondition;

bool checked() { return platform::conditionWatch() == platform::ConditionWatch::OPERATION_CHECKS; }

// Operands are quiet NaNs at most: the program's reals come from the
// reader, which takes no NaN, and from these operations, which stop at
// the first one they make. So a NaN result from other operands is an
// invalid operation (inf - inf, 0 * inf, 0 / 0, inf / inf), and an
// infinity from finite operands is an overflow, or for a quotient by zero
// a division by zero.
bool raisedCondition(RealOperation operation, double left, double right, double result, FpCondition& condition) {
    if (std::isnan(left) || std::isnan(right)) return false;
    if (std::isnan(result)) {
        condition = FpCondition::INVALID;
        return true;
    }
    if (!std::isinf(result) || std::isinf(left) || std::isinf(right)) return false;
    condition =
        operation == RealOperation::DIVIDE && right == 0 ? FpCondition::DIVIDE_BY_ZERO : FpCondition::OVERFLOWED;
    return true;
}

}  // namespace

void checkOperation(RealOperation operation, double left, double right, double result) {
    FpCondition condition;
    if (checked() && raisedCondition(operation, left, right, result, condition)) onFloatingPointTrap(condition);
}

void checkStore(double value, float stored) {
    if (checked() && std::isinf(stored) && std::isfinite(value)) onFloatingPointTrap(FpCondition::OVERFLOWED);
}

}  // namespace textio

// The floating-point environment on POSIX systems: set up, trapped
// conditions told apart, the status flags where the processor cannot trap,
// traps held around the library's own conversions.
#include "platform/floating_point_posix.h"

#include <cfenv>
#include <csignal>

namespace textio::platform {
namespace {

constexpr int TRAPPING = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

fenv_t heldEnvironment;  // the environment in force before the hold
ConditionWatch watch = ConditionWatch::STATUS_FLAGS;

// Whether the processor took the traps: feenableexcept fails where it
// cannot (most 64-bit ARM cores, every RISC-V one), whatever the C library
// was built for. Then the environment from before the attempt is put
// back, so that none stays unmasked and the flags tell all three
// conditions alike. Where the C library marks feenableexcept as a stub
// that always fails (glibc's __stub_ macros; riscv64), the answer is known
// without the call, whose every use the linker would warn of.
bool tryToUnmaskTraps() {
#ifdef __stub_feenableexcept
    return false;
#else
    fenv_t masked;
    fegetenv(&masked);
    if (feenableexcept(TRAPPING) != -1) return true;
    fesetenv(&masked);
    return false;
#endif
}

}  // namespace

void setFloatingPointEnvironment(ConditionWatch wanted) {
    feclearexcept(FE_ALL_EXCEPT);
    fesetround(FE_TONEAREST);
#if defined(__i386__) || defined(__x86_64__)
    // x87 precision control: 53-bit significand (PC = 10).
    unsigned short controlWord;
    __asm__ volatile("fnstcw %0" : "=m"(controlWord));
    controlWord = static_cast<unsigned short>((controlWord & ~0x0300) | 0x0200);
    __asm__ volatile("fldcw %0" : : "m"(controlWord));
#endif
    watch = wanted;
    if (wanted == ConditionWatch::TRAPS && !tryToUnmaskTraps()) watch = ConditionWatch::STATUS_FLAGS;
}

ConditionWatch conditionWatch() { return watch; }

RaisedConditions takeRaisedConditions() {
    int raised = fetestexcept(TRAPPING);
    feclearexcept(TRAPPING);
    return {(raised & FE_INVALID) != 0, (raised & FE_DIVBYZERO) != 0, (raised & FE_OVERFLOW) != 0};
}

FpCondition conditionOfSignalCode(int code) {
    switch (code) {
    case FPE_FLTOVF: return FpCondition::OVERFLOWED;
    case FPE_FLTDIV:
    case FPE_INTDIV: return FpCondition::DIVIDE_BY_ZERO;
    default: return FpCondition::INVALID;
    }
}

void holdTraps() { feholdexcept(&heldEnvironment); }

// fesetenv, not feupdateenv: what was raised during the hold is dropped.
void releaseTraps() { fesetenv(&heldEnvironment); }

}  // namespace textio::platform

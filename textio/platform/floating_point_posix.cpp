// The floating-point environment on POSIX systems: set up, trapped
// conditions told apart, traps held around the library's own conversions.
#include "platform/floating_point_posix.h"

#include <cfenv>
#include <csignal>

namespace textio::platform {
namespace {

fenv_t heldEnvironment;  // the environment in force before the hold

}  // namespace

void setFloatingPointEnvironment() {
    feclearexcept(FE_ALL_EXCEPT);
    fesetround(FE_TONEAREST);
#if defined(__i386__) || defined(__x86_64__)
    // x87 precision control: 53-bit significand (PC = 10).
    unsigned short controlWord;
    __asm__ volatile("fnstcw %0" : "=m"(controlWord));
    controlWord = static_cast<unsigned short>((controlWord & ~0x0300) | 0x0200);
    __asm__ volatile("fldcw %0" : : "m"(controlWord));
#endif
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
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

void releaseTraps() { fesetenv(&heldEnvironment); }

}  // namespace textio::platform

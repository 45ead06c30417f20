// The POSIX floating-point environment where the status flags stand in for
// the traps (set up as if the processor could not trap): each condition is
// told apart, taking the flags clears them, and what the library's own
// conversion raises inside a hold is discarded at its release while what
// the program raised before the hold is kept for the library's next look.
#include <gtest/gtest.h>

#include "platform/floating_point_posix.h"

namespace platform = textio::platform;

namespace {

void overflow() {
    volatile double big = 1e39;
    volatile float stored = static_cast<float>(big);
    (void)stored;
}

void divideByZero() {
    volatile double zero = 0;
    volatile double quotient = 1 / zero;
    (void)quotient;
}

void invalid() {
    volatile double zero = 0;
    volatile double undefined = zero / zero;
    (void)undefined;
}

class StatusFlags : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setFloatingPointEnvironment(platform::ConditionWatch::STATUS_FLAGS);
        ASSERT_EQ(platform::conditionWatch(), platform::ConditionWatch::STATUS_FLAGS);
    }
};

TEST_F(StatusFlags, EachConditionToldApartAndClearedWhenTaken) {
    overflow();
    platform::RaisedConditions raised = platform::takeRaisedConditions();
    EXPECT_TRUE(raised.overflow && !raised.divideByZero && !raised.invalid);
    divideByZero();
    raised = platform::takeRaisedConditions();
    EXPECT_TRUE(!raised.overflow && raised.divideByZero && !raised.invalid);
    invalid();
    raised = platform::takeRaisedConditions();
    EXPECT_TRUE(!raised.overflow && !raised.divideByZero && raised.invalid);
    raised = platform::takeRaisedConditions();
    EXPECT_TRUE(!raised.overflow && !raised.divideByZero && !raised.invalid);
}

TEST_F(StatusFlags, RaisedInsideAHoldAreDiscarded) {
    {
        platform::TrapsHeld held;
        overflow();
        divideByZero();
        invalid();
    }
    platform::RaisedConditions raised = platform::takeRaisedConditions();
    EXPECT_FALSE(raised.overflow || raised.divideByZero || raised.invalid);
}

TEST_F(StatusFlags, RaisedBeforeAHoldAreKeptThroughIt) {
    overflow();
    {
        platform::TrapsHeld held;
        divideByZero();
    }
    platform::RaisedConditions raised = platform::takeRaisedConditions();
    EXPECT_TRUE(raised.overflow && !raised.divideByZero && !raised.invalid);
}

}  // namespace

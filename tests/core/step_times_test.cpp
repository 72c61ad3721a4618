/*
 * Checks the totals kept for each named step, added directly or by a timer that reports when its
 * scope ends.
 */
#include "core/step_times.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

using std::chrono::nanoseconds;

TEST(StepTimes, SumsEachStepsCallsInTheOrderStepsFirstAppear) {
  StepTimes times;
  times.add("listing", nanoseconds(300), nanoseconds(100));
  times.add("capture pass", nanoseconds(5000));
  times.add("listing", nanoseconds(200), nanoseconds(50));
  ASSERT_EQ(times.steps().size(), 2u);
  // "listing" stays first although its second call came after "capture pass": 300 + 200 makes 500,
  // and 100 + 50 makes 150 of CPU time.
  EXPECT_EQ(times.steps()[0].step, "listing");
  EXPECT_EQ(times.steps()[0].calls, 2u);
  EXPECT_EQ(times.steps()[0].total, nanoseconds(500));
  EXPECT_EQ(times.steps()[0].cpu, nanoseconds(150));
  EXPECT_EQ(times.steps()[1].step, "capture pass");
  EXPECT_EQ(times.find("capture pass")->calls, 1u);
  EXPECT_EQ(times.find("snapshot"), nullptr);
}

TEST(StepTimes, ATimedStepCountsOnceWhenItEndsAndNotAtAllWithoutTimes) {
  StepTimes times;
  {
    const TimedStep step(&times, "poll");
    EXPECT_EQ(times.find("poll"), nullptr);  // nothing until the step is over
  }
  ASSERT_NE(times.find("poll"), nullptr);
  EXPECT_EQ(times.find("poll")->calls, 1u);
  // The scope may be too short for the clock to advance, so zero is allowed.
  EXPECT_GE(times.find("poll")->total, nanoseconds(0));
  { const TimedStep unprofiled(nullptr, "poll"); }
  // A timer given null records nothing, so the count stays at 1.
  EXPECT_EQ(times.find("poll")->calls, 1u);
}

}  // namespace
}  // namespace tessaron

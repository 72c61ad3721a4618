/*
 * Checks the shelf's slide arithmetic: the easing curves, an animation's value at a given instant,
 * when it ends, and how a base duration is scaled by speed. Every instant is handed in as an
 * offset from kStart, so the tests neither sleep nor read a clock. An animation holds its start,
 * duration, end points and curve, and progress, value_now and is_finished work from those;
 * retire_finished then clears the ones that are over.
 */
#include "shelf/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tessaron::shelf {
namespace {

using namespace std::chrono_literals;

// An hour past the clock's zero leaves room for readings before the start, such as kStart - 1s.
const MonotonicInstant kStart = MonotonicInstant{} + std::chrono::hours(1);

TEST(Easing, CurvesAtTheirTellingPoints) {
  struct Case {
    std::uint8_t kind;
    float p;
    float value;
  };
  const std::vector<Case> cases = {
      {0, 0.25f, 0.25f}, {1, 0.5f, 0.875f}, {2, 0.5f, 0.125f},   {3, 0.5f, 0.55f}, {4, 0.4f, -0.08f},
      {4, 0.6f, 0.0f},   {5, 0.5f, 0.75f},  {6, 0.5f, 1.08770f}, {9, 0.3f, 0.3f},  // unknown kinds are linear
  };
  for (const auto& c : cases) EXPECT_NEAR(ease(c.kind, c.p), c.value, 1e-5) << int(c.kind) << " at " << c.p;
  for (std::uint8_t kind = 0; kind <= 6; ++kind) {
    EXPECT_NEAR(ease(kind, 0), 0, 1e-6) << int(kind);
    EXPECT_NEAR(ease(kind, 1), 1, 1e-6) << int(kind);
  }
  // The peek overshoots a little before it settles.
  EXPECT_NEAR(ease(3, 0.97f), 1.0032f, 1e-4);
}

TEST(Animation, ValueFollowsTheInjectedClockAndLandsOnTarget) {
  // A left-docked shelf hiding from 0 to -200 first moves 16 pixels onto the screen.
  const ShelfAnimation hide = ShelfAnimation::run(kStart, 200ms, 0, -200, kEaseHide);
  EXPECT_FLOAT_EQ(progress(hide, kStart), 0);
  EXPECT_FLOAT_EQ(progress(hide, kStart + 80ms), 0.4f);
  // 80 of 200 ms is progress 0.4, where the hide curve gives -0.08; -0.08 times -200 is +16.
  EXPECT_NEAR(value_now(hide, kStart + 80ms), 16, 1e-3);
  EXPECT_FALSE(is_finished(hide, kStart + 199ms));
  EXPECT_TRUE(is_finished(hide, kStart + 200ms));
  EXPECT_EQ(value_now(hide, kStart + 5s), -200);
  // A clock reading before the start counts as the start.
  EXPECT_FLOAT_EQ(value_now(hide, kStart - 1s), 0);
}

TEST(Animation, ZeroDurationAndIdleAreFinished) {
  EXPECT_TRUE(is_finished(ShelfAnimation::run(kStart, 0ms, 5, 9, kEaseSnap), kStart));
  EXPECT_EQ(value_now(ShelfAnimation::run(kStart, 0ms, 5, 9, kEaseSnap), kStart), 9);
  EXPECT_TRUE(is_finished(ShelfAnimation{}, kStart));
}

TEST(Animation, RetireDropsOnlyFinishedOnes) {
  ShelfAnimation x = ShelfAnimation::run(kStart, 250ms, 0, 100, kEasePeek);
  ShelfAnimation y = ShelfAnimation::run(kStart, 300ms, 0, 100, kEaseSnap);
  ShelfAnimation width;
  ShelfAnimation height = ShelfAnimation::run(kStart, 0ms, 0, 100, kEaseSnap);
  // At 250 ms x is just over, y has 50 ms to go, width was idle all along and height, with no
  // duration, was over at its start.
  retire_finished(x, y, width, height, kStart + 250ms);
  EXPECT_FALSE(x.running());
  EXPECT_TRUE(y.running());
  EXPECT_FALSE(width.running());
  EXPECT_FALSE(height.running());
  retire_finished(x, y, width, height, kStart + 300ms);
  EXPECT_FALSE(y.running());
}

TEST(AnimationDuration, ScalesBySpeedWithAFloor) {
  struct Case {
    float base;
    float speed;
    std::int64_t ms;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The duration is base / speed, with the speed held at 0.1 or more: 250 / 3 gives 83, and speeds
  // of 0 and -3 both give 250 / 0.1 = 2500. NaN counts as the slowest speed too, while an infinite
  // speed gives 0 ms.
  const std::vector<Case> cases = {
      {kPeekBaseMs, 1.0f, 250},  {kHideBaseMs, 1.0f, 200},  {kPeekBaseMs, 2.0f, 125},   {kHideBaseMs, 2.0f, 100},
      {kPeekBaseMs, 0.0f, 2500}, {kHideBaseMs, 0.0f, 2000}, {kPeekBaseMs, -3.0f, 2500}, {kHideBaseMs, 0.1f, 2000},
      {kPeekBaseMs, 3.0f, 83},   {kSnapBaseMs, 1.0f, 300},  {kSnapBaseMs, 0.0f, 3000},  {kSnapBaseMs, 0.8f, 375},
      {5.0f, 2.0f, 3},  // 2.5 rounds away from zero
      {kPeekBaseMs, nan, 2500},  {kPeekBaseMs, inf, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(animation_duration(c.base, c.speed).count(), c.ms) << c.base << " at speed " << c.speed;
  }
}

}  // namespace
}  // namespace tessaron::shelf

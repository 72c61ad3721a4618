/*
 * Checks the cast from float to integers that clamps to the target's range, cuts fractions toward
 * zero and turns NaN into 0. A plain cast is undefined for NaN and for values out of range, so the
 * tables gather around the limits.
 */
#include "core/saturating.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace tessaron {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// T is the cast's target, so one table type serves the three integer types tested.
template <class T>
struct Case {
  float value;
  T expected;
};

TEST(SaturatingCast, SignedTowardZeroWithinTheLimits) {
  constexpr auto low = std::numeric_limits<std::int32_t>::min();
  constexpr auto high = std::numeric_limits<std::int32_t>::max();
  // Just below 2^31 floats lie 128 apart, and the largest int32 converted to float becomes 2^31
  // itself. A bound tested with "greater than" would therefore let 2^31 through.
  const std::vector<Case<std::int32_t>> cases = {
      {10.9f, 10},
      {12.9f, 12},
      {-0.9f, 0},
      {-10.9f, -10},
      {-12.9f, -12},
      {3e9f, high},
      {-3e9f, low},
      {kInfinity, high},
      {-kInfinity, low},
      {kNaN, 0},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {2147483648.0f, high},        // 2^31, which the largest int32 rounds to
      {-2147483648.0f, low},
  };
  for (const auto& c : cases) EXPECT_EQ(saturating_cast<std::int32_t>(c.value), c.expected) << c.value;
}

TEST(SaturatingCast, UnsignedClampsNegativesToZero) {
  constexpr auto high = std::numeric_limits<std::uint32_t>::max();
  const std::vector<Case<std::uint32_t>> cases = {
      {0.0f, 0u},          {-0.5f, 0u},
      {-3e9f, 0u},         {-kInfinity, 0u},
      {kNaN, 0u},          {240.7f, 240u},
      {3e9f, 3000000000u}, {4294967296.0f, high},
      {kInfinity, high},   {4294967040.0f, 4294967040u},  // the largest float below 2^32
  };
  for (const auto& c : cases) EXPECT_EQ(saturating_cast<std::uint32_t>(c.value), c.expected) << c.value;
}

TEST(SaturatingCast, SizeIndexesStayInRange) {
  constexpr auto high = std::numeric_limits<std::size_t>::max();
  // A negative position becomes index 0 and does not wrap round to a huge one; 1e30 is beyond a
  // size of 64 bits too.
  const std::vector<Case<std::size_t>> cases = {
      {-1.0f, 0}, {kNaN, 0}, {1919.99f, 1919}, {1e30f, high}, {kInfinity, high},
  };
  for (const auto& c : cases) EXPECT_EQ(saturating_cast<std::size_t>(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace tessaron

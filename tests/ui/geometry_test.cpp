// Laid-out rectangles turned into the desktop's whole pixels.
#include "ui/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tessaron::ui {
namespace {

// Runs a table of boxes through whole_pixels: x, y, width and height are converted independently,
// cut toward zero, held at the 32-bit limits, and turned into 0 when not a number. So -2.5 becomes
// -2 rather than -3, and a width of 184.9 becomes 184 whatever the fraction in x.
TEST(WholePixels, EachValueCutTowardZeroWithinTheIntegerRange) {
  // Finite, yet beyond the 32-bit range, where a plain cast from float to integer is undefined;
  // the limits must be applied before converting.
  constexpr float kHuge = 1e10f;
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const struct {
    Rectangle box;
    Rect pixels;
  } cases[] = {
      {{8.25f, 40.5f, 184.9f, 120.99f}, {8, 40, 184, 120}},
      {{-0.7f, -2.5f, 0.2f, -1.9f}, {0, -2, 0, -1}},
      {{kHuge, -kHuge, kInfinity, -kInfinity}, {kMax, kMin, kMax, kMin}},
      {{std::nanf(""), 3, 4, 5}, {0, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    const Rect pixels = whole_pixels(c.box);
    EXPECT_EQ(pixels, c.pixels) << c.box.x << "," << c.box.y << "," << c.box.width << "x" << c.box.height;
  }
}

}  // namespace
}  // namespace tessaron::ui

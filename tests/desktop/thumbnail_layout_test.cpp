#include "desktop/thumbnail_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tessaron {
namespace {

TEST(ThumbnailLayout, SlotsWithinTheirMarginsHoldNothing) {
  EXPECT_FALSE(slot_holds_thumbnails({0, 0, 12, 100}));
  EXPECT_FALSE(slot_holds_thumbnails({0, 0, 100, 8}));
  EXPECT_FALSE(slot_holds_thumbnails({0, 0, -40, 100}));
  EXPECT_TRUE(slot_holds_thumbnails({0, 0, 13, 9}));
}

TEST(ThumbnailLayout, PlacementTable) {
  struct Case {
    const char* name;
    Rect slot;
    std::size_t index;
    std::size_t count;
    SourceSize source;
    ThumbnailPlacement expected;
  };
  const Case cases[] = {
      // Five unready sources in 100 x 60: steps 32, 24, 16, 8, 0 toward the lower right.
      {"back of five", {10, 20, 100, 60}, 0, 5, {}, {{48, 56, 56, 20}, 180, false}},
      {"second of five", {10, 20, 100, 60}, 1, 5, {}, {{40, 48, 64, 28}, 180, false}},
      {"front of five", {10, 20, 100, 60}, 4, 5, {}, {{16, 24, 88, 52}, 255, false}},
      // A wide source in a 200 x 200 area: 200 x 112, centred 44 pixels down.
      {"wide source", {0, 0, 212, 208}, 0, 1, {1920, 1080}, {{6, 48, 200, 112}, 255, true}},
      // A tall one: centred 44 pixels across.
      {"tall source", {0, 0, 212, 208}, 0, 1, {1080, 1920}, {{50, 4, 112, 200}, 255, true}},
      // Odd leftovers split with truncation toward zero.
      {"odd leftover", {0, 0, 113, 58}, 0, 1, {100, 50}, {{6, 4, 100, 50}, 255, true}},
      {"negative origin", {-300, -50, 112, 58}, 0, 1, {200, 100}, {{-294, -46, 100, 50}, 255, true}},
      // The fan eats the whole area: at least one pixel remains.
      {"fan overflow", {0, 0, 20, 10}, 0, 3, {}, {{22, 20, 1, 1}, 180, false}},
      // A negative component is an unknown size.
      {"negative size", {0, 0, 112, 58}, 0, 1, {-5, 100}, {{6, 4, 100, 50}, 255, false}},
      {"zero height", {0, 0, 112, 58}, 0, 1, {640, 0}, {{6, 4, 100, 50}, 255, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(place_thumbnail(c.slot, c.index, c.count, c.source), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tessaron

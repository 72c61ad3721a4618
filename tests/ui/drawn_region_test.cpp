#include "ui/drawn_region.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaron::ui {
namespace {

// A frame drawn from rows of text: '#' a covered pixel, '.' a clear one.
Canvas frame_of(const std::vector<std::string>& rows) {
  Canvas c(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) c.row(y)[x] = rows[y][x] == '#' ? 0x10000000u : 0u;
  }
  return c;
}

struct RegionCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<Rect> region;
};

class DrawnRegion : public ::testing::TestWithParam<RegionCase> {};

TEST_P(DrawnRegion, HoldsExactlyTheCoveredPixels) {
  EXPECT_EQ(drawn_region(frame_of(GetParam().rows)), GetParam().region);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DrawnRegion,
    ::testing::Values(RegionCase{"clear", {"....", "...."}, {}}, RegionCase{"full", {"###", "###"}, {{0, 0, 3, 2}}},
                      // The shelf's case: a card at the top, clear below it.
                      RegionCase{"card_then_nothing", {".##.", ".##.", "....", "...."}, {{1, 0, 2, 2}}},
                      RegionCase{"two_runs_in_a_band", {"#..#", "#..#"}, {{0, 0, 1, 2}, {3, 0, 1, 2}}},
                      // A rounded corner: each row of another width is a band of its own.
                      RegionCase{"rounded_top", {".##.", "####", "####"}, {{1, 0, 2, 1}, {0, 1, 4, 2}}},
                      // A faint pixel (alpha 16 here) is drawn too: what shows takes clicks.
                      RegionCase{"gap_between_cards", {"###", "...", "###"}, {{0, 0, 3, 1}, {0, 2, 3, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClippedRegion, KeepsOnlyWhatLiesInsideTheArea) {
  const std::vector<Rect> region{{0, 0, 10, 10}, {0, 20, 10, 10}, {20, 0, 5, 5}};
  // A shelf slid half past its monitor's left edge at x = 5.
  EXPECT_EQ(clipped_region(region, {5, 0, 100, 100}),
            (std::vector<Rect>{{5, 0, 5, 10}, {5, 20, 5, 10}, {20, 0, 5, 5}}));
  EXPECT_EQ(clipped_region(region, {0, 12, 15, 5}), std::vector<Rect>{});
  EXPECT_EQ(clipped_region(region, {0, 0, 100, 100}), region);
}

}  // namespace
}  // namespace tessaron::ui

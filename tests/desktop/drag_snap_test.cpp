/*
 * Checks the plain geometry behind docking the shelf at a monitor edge. Distances from the cursor
 * to the left, right and top edges feed the choice of an edge within a threshold; the chosen edge
 * and a thickness then give the shelf's rectangle. The zone rectangles and the grab strip are
 * separate calculations on the same kind of input. The tests share no state: each passes plain
 * values in and compares what comes back.
 */
#include "desktop/drag_snap.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

TEST(DragSnap, DistancesToTheThreeEdges) {
  EXPECT_EQ(snap_distances({960, 0}, {0, 0, 1920, 1080}), (SnapDistances{960, 960, 0, 0}));
  // Distances are absolute, so a cursor 10 pixels left of the monitor measures 10, not -10; the
  // last field is the smallest of the three.
  EXPECT_EQ(snap_distances({-10, 500}, {0, 0, 1920, 1080}), (SnapDistances{10, 1930, 500, 10}));
  // Edges are measured from the monitor's own origin: the right edge is 1920 + 2560 = 4480, which
  // leaves 2480, and the top is 300 - 100 = 200.
  EXPECT_EQ(snap_distances({2000, 300}, {1920, 100, 2560, 1440}), (SnapDistances{80, 2480, 200, 80}));
}

TEST(DragSnap, EdgeChoiceTable) {
  constexpr Rect screen{0, 0, 1920, 1080};
  struct Case {
    const char* name;
    Point cursor;
    Rect monitor;
    std::int32_t threshold;
    std::optional<DockPosition> expected;
  };
  // Ties go to left, then right, then top, and the threshold itself still counts as near.
  const Case cases[] = {
      {"half-way along the top: top is nearest", {960, 0}, screen, 0, DockPosition::Top},
      {"left and right tie below top: left", {50, 500}, {0, 0, 100, 1000}, 50, DockPosition::Left},
      {"right and top tie below left: right", {1900, 20}, screen, 40, DockPosition::Right},
      {"left and top tie: left", {20, 20}, screen, 40, DockPosition::Left},
      {"all three tie: left", {10, 10}, {0, 0, 20, 500}, 10, DockPosition::Left},
      {"distance equal to the threshold snaps", {1900, 500}, screen, 20, DockPosition::Right},
      {"one pixel beyond does not", {1899, 500}, screen, 20, std::nullopt},
      {"outside the monitor still measures", {-10, 500}, screen, 20, DockPosition::Left},
      {"bottom edge does not exist", {960, 1075}, screen, 40, std::nullopt},
      {"negative threshold never snaps", {0, 0}, screen, -1, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_snap_edge(snap_distances(c.cursor, c.monitor), c.threshold), c.expected) << c.name;
  }
}

TEST(DragSnap, ShelfRectanglePerEdge) {
  constexpr Rect monitor{1920, 100, 2560, 1440};
  EXPECT_EQ(snap_rect(DockPosition::Left, monitor, 200), (Rect{1920, 100, 200, 1440}));
  EXPECT_EQ(snap_rect(DockPosition::Right, monitor, 200), (Rect{4280, 100, 200, 1440}));
  EXPECT_EQ(snap_rect(DockPosition::Top, monitor, 200), (Rect{1920, 100, 2560, 200}));
  // Icon-only mode ignores the configured 200 and gives 50, so the shelf starts at 2560 - 50 =
  // 2510.
  EXPECT_EQ(snap_rect(DockPosition::Right, {0, 0, 2560, 1440}, snap_thickness(true, 200)), (Rect{2510, 0, 50, 1440}));
  EXPECT_EQ(snap_thickness(false, 240), 240);
}

TEST(DragSnap, ZonesAreLeftRightTopAtTheirThickness) {
  const auto zones = snap_zone_rects({-1920, 0, 1920, 1080}, 40);
  EXPECT_EQ(zones[0], (Rect{-1920, 0, 40, 1080}));
  // The right zone ends at the monitor's right edge, here 0, so it starts at -40.
  EXPECT_EQ(zones[1], (Rect{-40, 0, 40, 1080}));
  EXPECT_EQ(zones[2], (Rect{-1920, 0, 1920, 40}));
}

// The strip's rows are counted here only. That the configured height reaches
// the drag controller is the drag-state test's; that the real window answers
// with it, the Wine drag test's.
TEST(DragSnap, GrabStripIsTheTopRowsOfTheWindow) {
  struct Case {
    const char* name;
    std::int32_t cursor_y;
    std::int32_t window_top;
    std::int32_t height;
    bool inside;
  };
  const Case cases[] = {
      {"the window's first row", 100, 100, 24, true},
      {"the strip's last row", 123, 100, 24, true},
      {"the first row below it", 124, 100, 24, false},
      {"above the window", 99, 100, 24, false},
      {"no strip at all", 100, 100, 0, false},
      {"a window on a monitor above the primary one", -1070, -1080, 24, true},
  };
  // The strip is half-open: top 100 and height 24 take rows 100 to 123, and height 0 takes none.
  for (const auto& c : cases) EXPECT_EQ(in_grab_strip(c.cursor_y, c.window_top, c.height), c.inside) << c.name;
}

}  // namespace
}  // namespace tessaron

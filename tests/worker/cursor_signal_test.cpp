/*
 * Pins down how a cursor position, a monitor rectangle, a dock side and two distances become Peek,
 * Hide or None. cursor_reach supplies the larger distance, and cursor_signal measures the cursor
 * against the docked edge with a band of 5 and that reach. The table has rows at the limits and
 * one step past them, so an off-by-one shows up as a named row.
 */
#include "worker/cursor_signal.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

// The shelf width is passed in icon-only mode too and has no effect there: 200 still gives 60.
// Width 0 is no special case and leaves the bare 10.
TEST(CursorSignal, ReachIsSixtyInIconOnlyModeElseShelfWidthPlusTen) {
  EXPECT_EQ(cursor_reach(true, 200), 60);
  EXPECT_EQ(cursor_reach(false, 200), 210);
  EXPECT_EQ(cursor_reach(false, 0), 10);
}

TEST(CursorSignal, Table) {
  constexpr Rect screen{0, 0, 1920, 1080};
  constexpr auto L = DockPosition::Left;
  constexpr auto R = DockPosition::Right;
  constexpr auto T = DockPosition::Top;
  // 210 here and 60 for icons. Both limits are inclusive: docked left, x = 210 is still None and
  // 211 is Hide.
  const auto normal = cursor_reach(false, 200);
  const auto icons = cursor_reach(true, 200);
  struct Case {
    const char* name;
    Point cursor;
    Rect monitor;
    DockPosition dock;
    std::int32_t reach;
    CursorSignal expected;
  };
  // For the right dock the limits count back from x + width: 1920 - 5 = 1915 starts the band, and
  // 1920 - 210 = 1710 is the last None. In the huge monitor row x + width is 2147485000, more than
  // a signed 32-bit integer holds; a wrapped, negative edge would put the cursor beyond it and
  // give Peek instead of Hide.
  const Case cases[] = {
      {"left: on the edge band", {5, 500}, screen, L, normal, CursorSignal::Peek},
      {"left: one past the band", {6, 500}, screen, L, normal, CursorSignal::None},
      {"left: inside the reach", {210, 500}, screen, L, normal, CursorSignal::None},
      {"left: past the reach", {211, 500}, screen, L, normal, CursorSignal::Hide},
      {"left: icon-only reach", {61, 500}, screen, L, icons, CursorSignal::Hide},
      {"left: icon-only inside", {60, 500}, screen, L, icons, CursorSignal::None},
      {"left: band includes both ends", {0, 1080}, screen, L, normal, CursorSignal::Peek},
      {"left: below the monitor", {0, 1081}, screen, L, normal, CursorSignal::None},
      {"left: beyond the left edge", {-50, 500}, screen, L, normal, CursorSignal::Peek},
      {"right: on the edge band", {1915, 500}, screen, R, normal, CursorSignal::Peek},
      {"right: one inside the band", {1914, 500}, screen, R, normal, CursorSignal::None},
      {"right: past the reach", {1709, 500}, screen, R, normal, CursorSignal::Hide},
      {"right: at the reach", {1710, 500}, screen, R, normal, CursorSignal::None},
      {"right: icon-only peek", {1915, 500}, screen, R, icons, CursorSignal::Peek},
      {"right: icon-only hide", {1859, 500}, screen, R, icons, CursorSignal::Hide},
      {"right: icon-only inside", {1860, 500}, screen, R, icons, CursorSignal::None},
      {"top: on the edge band", {900, 5}, screen, T, normal, CursorSignal::Peek},
      {"top: left of the monitor", {-10, 0}, screen, T, normal, CursorSignal::None},
      {"top: right of the monitor", {1921, 0}, screen, T, normal, CursorSignal::None},
      {"top: past the reach", {900, 211}, screen, T, normal, CursorSignal::Hide},
      // A failed cursor query.
      {"unknown cursor, left", kUnknownCursor, screen, L, normal, CursorSignal::Hide},
      {"unknown cursor, top", kUnknownCursor, screen, T, normal, CursorSignal::Hide},
      {"unknown cursor, right", kUnknownCursor, screen, R, normal, CursorSignal::None},
      // A second monitor to the left of the primary one.
      {"offset monitor: right edge", {-5, 300}, {-1920, 0, 1920, 1080}, R, normal, CursorSignal::Peek},
      {"offset monitor: left edge", {-1915, 300}, {-1920, 0, 1920, 1080}, L, normal, CursorSignal::Peek},
      {"offset monitor: left far", {-1700, 300}, {-1920, 0, 1920, 1080}, L, normal, CursorSignal::Hide},
      {"huge monitor does not wrap", {2147483000, 10}, {2147483000, 0, 2000, 1080}, R, normal, CursorSignal::Hide},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cursor_signal(c.cursor, c.monitor, c.dock, 5, c.reach), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tessaron

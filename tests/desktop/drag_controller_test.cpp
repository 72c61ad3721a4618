/*
 * Drives DragController through whole drags on a fake desktop and checks where the shelf would
 * snap, which zones are shown and lit, and what is logged. The controller reads the cursor from
 * the desktop, so a test moves the cursor first and then calls drag_started, drag_moved or
 * drag_ended. The outcome is left in DragState as a pending snap, which the test takes, while the
 * chosen edge goes to a callback that stands in for the saved configuration. Log lines are
 * compared as text, so changing their wording breaks tests here.
 */
#include "desktop/drag_controller.h"

#include <gtest/gtest.h>

#include "config/dock.h"
#include "core/log.h"
#include "desktop_fixture.h"
#include "platform/fake/drag_fake.h"

namespace tessaron {
namespace {

using testing::kPrimary;
using testing::kSecond;

// The zones are thicker (40) than the threshold (20), so a release 30 from an edge shows whether
// the zone or the threshold decided.
DragSettings settings(Rect monitor = kPrimary) {
  DragSettings s;
  s.snap_threshold = 20;
  s.zone_thickness = 40;
  s.grab_handle_height = 24;
  s.shelf_width = 200;
  // As start-up hands it over: primary when at the origin, as the fake drag desktop reports it.
  s.monitor = {monitor, kBaseDpi, monitor.x == 0 && monitor.y == 0};
  return s;
}

class DragControllerTest : public ::testing::Test {
 protected:
  DragControllerTest() { desktop.set_monitors({kPrimary, kSecond}); }
  // Runs one whole drag that starts wherever the cursor was left. The drag_moved call comes after
  // the cursor has moved and before the end, as in a real drag.
  void drag_to(Point release) {
    drag.drag_started();
    desktop.move_cursor(release);
    drag.drag_moved();
    drag.drag_ended();
  }
  std::vector<FakeDragDesktop::Zone> zone_list() const {
    std::vector<FakeDragDesktop::Zone> list;
    for (const auto& [handle, zone] : desktop.zones()) list.push_back(zone);
    return list;
  }

  log::Capture capture;
  DragState state{settings()};
  FakeDragDesktop desktop;
  std::vector<std::string> persisted;
  // What remembering the edge answers; a test sets an error to see it reported.
  Status persist_result = success();
  // Declared last because members are built in order: the controller is handed state and desktop,
  // and its callback uses persisted and persist_result. The callback reads persist_result at each
  // call, so a test can set an error after construction, and it records the edge before it
  // answers, so a failed attempt is recorded too.
  DragController drag{state, desktop, [this](std::string_view edge) {
                        persisted.emplace_back(edge);
                        return persist_result;
                      }};
};

// The side zones run the full height and the top zone the full width, so they overlap in the
// corners. The right one starts at 1920 - 40 = 1880.
TEST_F(DragControllerTest, FirstDragCreatesAndShowsThreeZones) {
  desktop.move_cursor(Point{500, 10});
  drag.drag_started();
  EXPECT_TRUE(state.dragging());
  // Asserted, not just expected, because the lines below index three zones.
  ASSERT_EQ(desktop.zones_created(), 3);
  const auto zones = zone_list();  // creation order: left, right, top
  EXPECT_EQ(zones[0].bounds, (Rect{0, 0, 40, 1080}));
  EXPECT_EQ(zones[1].bounds, (Rect{1880, 0, 40, 1080}));
  EXPECT_EQ(zones[2].bounds, (Rect{0, 0, 1920, 40}));
  for (const auto& zone : zones) EXPECT_TRUE(zone.visible);

  const auto messages = capture.messages();
  const std::vector<std::string> expected{
      "tessaron::platform::drag: [drag] WM_ENTERSIZEMOVE \u2014 drag started",
      "tessaron::platform::drag: [drag] Snap zones created on main thread: left=1792, right=1793, top=1794",
      "tessaron::platform::drag: [drag] Showed snap zone 0 at (0,0) 40x1080",
      "tessaron::platform::drag: [drag] Showed snap zone 1 at (1880,0) 40x1080",
      "tessaron::platform::drag: [drag] Showed snap zone 2 at (0,0) 1920x40",
  };
  // The whole list is compared, so an extra line or a changed order fails as well.
  EXPECT_EQ(messages, expected);
}

// The zones are created once and then shown and hidden again: after two drags each was shown
// twice, there are still three, and the log tells of one creation.
TEST_F(DragControllerTest, SecondDragReusesTheZones) {
  drag_to({1910, 500});
  drag_to({10, 500});
  EXPECT_EQ(desktop.zones_created(), 3);
  for (const auto& zone : zone_list()) {
    EXPECT_EQ(zone.times_shown, 2);
    EXPECT_FALSE(zone.visible);
  }
  const auto messages = capture.messages();
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.find("Snap zones created") != std::string::npos; }),
            1);
}

// Distances are measured from the release point to the left, right and top edges, and the nearest
// one wins. At (1905,600) the right edge is 1920 - 1905 = 15 away, within the threshold of 20, so
// a shelf 200 wide lands at x = 1920 - 200 = 1720. At (41,500) the point is one past the 40-thick
// zone and beyond the threshold, so nothing snaps.
TEST(DragSnap, TheReleasePointDecidesTheSnapAndTheEdgeIsPersisted) {
  struct Case {
    const char* name;
    Rect monitor;
    bool icon_only;
    std::optional<Point> release;  // none: the cursor cannot be read
    bool started;                  // false: the end arrives without a start
    std::optional<PendingSnap> snap;
    std::vector<std::string> logged;  // lines the decision writes
  };
  const Rect large{0, 0, 2560, 1440};
  const std::vector<Case> cases = {
      {"near the right edge",
       kPrimary,
       false,
       Point{1905, 600},
       true,
       PendingSnap{DockPosition::Right, kPrimary, {1720, 0, 200, 1080}},
       {"tessaron::platform::drag: [drag] cursor=(1905,600), monitor=(0,0,1920,1080), dist: L=1905, R=15, T=600, "
        "min=15",
        "tessaron::platform::drag: [drag] Snapping to 'right' at (1720,0) size 200x1080"}},
      {"near the top, spanning the monitor's width",
       kPrimary,
       false,
       Point{960, 3},
       true,
       PendingSnap{DockPosition::Top, kPrimary, {0, 0, 1920, 200}},
       {"tessaron::platform::drag: [drag] Snapping to 'top' at (0,0) size 1920x200"}},
      {"beyond the zone and the threshold",
       kPrimary,
       false,
       Point{41, 500},
       true,
       std::nullopt,
       {"tessaron::platform::drag: [drag] No snap \u2014 min_dist 41 > threshold 20"}},
      {"icon-only, fifty thick",
       large,
       true,
       Point{2555, 700},
       true,
       PendingSnap{DockPosition::Right, large, {2510, 0, 50, 1440}},
       {"tessaron::platform::drag: [drag] Snapping to 'right' at (2510,0) size 50x1440"}},
      {"an unknown cursor counts as the origin",
       kPrimary,
       false,
       std::nullopt,
       true,
       PendingSnap{DockPosition::Left, kPrimary, {0, 0, 200, 1080}},
       {"tessaron::platform::drag: [drag] cursor=(0,0), monitor=(0,0,1920,1080), dist: L=0, R=1920, T=0, min=0"}},
      {"an end without a start still decides",
       kPrimary,
       false,
       Point{5, 500},
       false,
       PendingSnap{DockPosition::Left, kPrimary, {0, 0, 200, 1080}},
       {"tessaron::platform::drag: [drag] Snapping to 'left' at (0,0) size 200x1080"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log::Capture capture;
    DragState state{settings(c.monitor)};
    // Icon-only replaces the shelf width of 200 with a thickness of 50, which puts the right-hand
    // snap at 2560 - 50 = 2510.
    state.set_icon_only(c.icon_only);
    FakeDragDesktop desktop;
    desktop.set_monitors({c.monitor});
    std::vector<std::string> persisted;
    DragController drag{state, desktop, [&](std::string_view edge) {
                          persisted.emplace_back(edge);
                          return success();
                        }};
    // The press is far from the releases used here, so none of them can pass for a click.
    desktop.move_cursor(Point{960, 540});  // pressed mid-screen
    if (c.started) drag.drag_started();
    // With nullopt the cursor cannot be read and counts as (0,0). Left and top are then both 0
    // away, and the tie goes to the left.
    desktop.move_cursor(c.release);
    // Without a start the move is left out too, so drag_ended is the first call the controller
    // gets. It still decides from the release point, though no zones were ever created.
    if (c.started) drag.drag_moved();
    drag.drag_ended();

    EXPECT_FALSE(state.dragging());
    EXPECT_EQ(desktop.zones_created(), c.started ? 3 : 0);
    for (const auto& [handle, zone] : desktop.zones()) EXPECT_FALSE(zone.visible);
    EXPECT_TRUE(capture.contains("[drag] WM_EXITSIZEMOVE \u2014 drag ended"));
    for (const auto& line : c.logged) EXPECT_TRUE(capture.contains(line)) << line;
    EXPECT_EQ(state.take_pending_snap(), c.snap);
    // Taking clears it.
    EXPECT_EQ(state.take_pending_snap(), std::nullopt);
    // The edge is written once when there is a snap and not at all otherwise, in the
    // configuration's own spelling.
    const auto expected =
        c.snap ? std::vector<std::string>{std::string(dock_config_text(c.snap->dock))} : std::vector<std::string>{};
    EXPECT_EQ(persisted, expected);
    EXPECT_FALSE(capture.contains("Failed to persist"));
  }
}

// Where the shelf lands is what the person sees: the zone under the cursor
// (40 thick here, against a threshold of 20); a click lands nowhere.
TEST_F(DragControllerTest, TheDropDecidesByTheZoneUnderTheCursorAndAClickChangesNothing) {
  struct Case {
    const char* name;
    Point pressed;
    Point released;
    std::optional<DockPosition> edge;
  };
  // A release 2 away from the press on both axes is still a click, while 3 across is a drag. Past
  // that, the zone is enough by itself: (30,500) snaps left although 30 exceeds the threshold. In
  // a corner two zones hold the point and the nearer edge wins, so (10,30) goes left and (30,10)
  // goes top. At (-10,500) no zone holds the point, and the threshold decides.
  const Case cases[] = {
      {"a click on the grab strip", {100, 8}, {100, 8}, std::nullopt},
      {"a tremor within the drag box", {100, 8}, {102, 6}, std::nullopt},
      {"just beyond the drag box, in the top zone", {100, 8}, {103, 8}, DockPosition::Top},
      {"in the left zone, beyond the threshold", {960, 540}, {30, 500}, DockPosition::Left},
      {"in the right zone", {100, 8}, {1890, 500}, DockPosition::Right},
      {"in the top zone", {100, 8}, {960, 35}, DockPosition::Top},
      {"top-left corner, nearer the left edge", {960, 540}, {10, 30}, DockPosition::Left},
      {"top-left corner, nearer the top edge", {960, 540}, {30, 10}, DockPosition::Top},
      {"top-right corner, nearer the right edge", {960, 540}, {1915, 30}, DockPosition::Right},
      {"in no zone and far from every edge", {100, 8}, {960, 540}, std::nullopt},
      {"off the monitor, within the threshold", {100, 8}, {-10, 500}, DockPosition::Left},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's list is shared by all cases, so it is emptied for the count below to cover one
    // drag.
    persisted.clear();
    desktop.move_cursor(c.pressed);
    drag.drag_started();
    desktop.move_cursor(c.released);
    drag.drag_moved();
    drag.drag_ended();
    const auto snap = state.take_pending_snap();
    EXPECT_EQ(snap ? std::optional(snap->dock) : std::nullopt, c.edge);
    EXPECT_EQ(persisted.size(), c.edge ? 1u : 0u);
  }
  EXPECT_TRUE(capture.contains("[drag] No snap \u2014 released at (100,8), where it was pressed"));
}

TEST_F(DragControllerTest, OnlyTheZoneUnderTheCursorIsLit) {
  const auto lit = [this] {
    std::vector<bool> all;
    for (const auto& zone : zone_list()) all.push_back(zone.lit);
    return all;  // left, right, top
  };
  // The press is already inside the top zone, since 8 is less than 40, yet the zone must stay dark
  // until the first move.
  desktop.move_cursor(Point{100, 8});
  drag.drag_started();
  // Nothing is lit before the shelf moves: a click lands nowhere.
  EXPECT_EQ(lit(), (std::vector<bool>{false, false, false}));
  desktop.move_cursor(Point{500, 20});
  drag.drag_moved();
  EXPECT_EQ(lit(), (std::vector<bool>{false, false, true}));
  desktop.move_cursor(Point{960, 540});
  drag.drag_moved();
  EXPECT_EQ(lit(), (std::vector<bool>{false, false, false}));
  // This point lies in both the right and the top zone. The right edge is 20 away and the top 30,
  // so the right zone alone is lit, matching where a release would land.
  desktop.move_cursor(Point{1900, 30});
  drag.drag_moved();
  EXPECT_EQ(lit(), (std::vector<bool>{false, true, false}));
  desktop.move_cursor(Point{1900, 500});
  drag.drag_moved();
  EXPECT_EQ(lit(), (std::vector<bool>{false, true, false}));
  drag.drag_ended();
  EXPECT_EQ(lit(), (std::vector<bool>{false, false, false}));
}

// The snap does not depend on the write: the callback is asked once and fails, and the pending
// snap is still there to be taken.
TEST_F(DragControllerTest, AnEdgeThatCannotBePersistedIsReportedAndTheSnapStands) {
  persist_result = Error{"disk full"};
  drag_to({1905, 600});
  EXPECT_EQ(persisted, std::vector<std::string>{"right"});
  EXPECT_EQ(state.take_pending_snap(), (PendingSnap{DockPosition::Right, kPrimary, {1720, 0, 200, 1080}}));
  const auto lines = capture.lines();
  ASSERT_FALSE(lines.empty());
  // The error must be the last line, which puts the attempt to save after the rest of the drag's
  // logging.
  EXPECT_NE(lines.back().find("ERROR tessaron::shelf: Failed to persist dock_position e=disk full"), std::string::npos)
      << lines.back();
}

// The zones are placed again when the cursor enters the other monitor. That monitor starts at x =
// 1920, so its right zone begins at 1920 + 2560 - 40 = 4440.
TEST_F(DragControllerTest, ZonesFollowTheCursorToAnotherMonitor) {
  desktop.move_cursor(Point{100, 500});
  drag.drag_started();
  desktop.move_cursor(Point{3000, 700});
  drag.drag_moved();
  EXPECT_EQ(state.current_monitor(), kSecond);
  EXPECT_TRUE(capture.contains("[drag] Monitor changed to (1920,0,2560,1440)"));
  const auto zones = zone_list();
  EXPECT_EQ(zones[0].bounds, (Rect{1920, 0, 40, 1440}));
  EXPECT_EQ(zones[1].bounds, (Rect{4440, 0, 40, 1440}));
  EXPECT_EQ(zones[2].bounds, (Rect{1920, 0, 2560, 40}));
  for (const auto& zone : zones) EXPECT_TRUE(zone.visible);

  // Moving within the same monitor logs nothing more.
  desktop.move_cursor(Point{4470, 700});
  drag.drag_moved();
  drag.drag_ended();
  // The snap uses the monitor under the cursor, not the one where the drag began. The right edge
  // is at 4480, 10 from the release, and the shelf lands at 4480 - 200 = 4280 with that monitor's
  // height of 1440.
  EXPECT_EQ(state.take_pending_snap(), (PendingSnap{DockPosition::Right, kSecond, {4280, 0, 200, 1440}}));
  const auto messages = capture.messages();
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.find("Monitor changed") != std::string::npos; }),
            1);
}

// One failed zone does not stop the others. The first to be created is the left one, so its slot
// holds 0, and the right zone gets 1792, the number the left one has when nothing fails.
TEST_F(DragControllerTest, FailedZoneIsLoggedAndSkipped) {
  desktop.fail_zone_creations(1, "Access is denied.");
  drag.drag_started();
  EXPECT_EQ(desktop.zones_created(), 2);
  // A handle of 0 marks a zone without a window, and showing has to pass it over.
  EXPECT_EQ(drag.zones()[0], 0);
  EXPECT_TRUE(capture.contains("tessaron::platform::drag: [drag] CreateWindowExW failed: Access is denied."));
  EXPECT_TRUE(capture.contains("[drag] Snap zones created on main thread: left=0, right=1792, top=1793"));
  EXPECT_FALSE(capture.contains("Showed snap zone 0"));
  EXPECT_TRUE(capture.contains("Showed snap zone 1"));
  const auto lines = capture.lines();
  EXPECT_NE(
      std::find_if(lines.begin(), lines.end(),
                   [](const std::string& l) { return l.find("ERROR tessaron::platform::drag") != std::string::npos; }),
      lines.end());
  drag.drag_ended();  // hiding skips it too
}

// The cursor is on the second monitor, but the query for it fails. The drag then goes on with the
// monitor it already had, and no change is logged.
TEST_F(DragControllerTest, UnreadableMonitorKeepsTheCurrentOne) {
  desktop.fail_monitor_queries(true);
  desktop.move_cursor(Point{3000, 700});
  drag.drag_started();
  drag.drag_moved();
  EXPECT_EQ(state.current_monitor(), kPrimary);
  EXPECT_FALSE(capture.contains("Monitor changed"));
}

}  // namespace
}  // namespace tessaron

#include "desktop/drag_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "desktop/drag_controller.h"
#include "desktop_fixture.h"
#include "platform/fake/drag_fake.h"

namespace tessaron {
namespace {

using testing::kPrimary;
using testing::kSecond;

// Each setting changes what a drag does in its own way, so one copied into
// the wrong place, or not at all, shows here.
TEST(DragState, TheConfigurationAndTheTargetMonitorShapeTheDrag) {
  AppConfig config;
  config.snap_threshold = 120;
  config.snap_zone_thickness = 30;
  config.grab_handle_height = 18;
  config.shelf_width = 240;
  config.icon_only_mode = true;
  DragState state(drag_settings(config, {kSecond}));
  FakeDragDesktop desktop;
  desktop.fail_monitor_queries(true);  // the drag stays on the monitor it was given
  DragController drag{state, desktop, {}};
  const auto release_at = [&](Point release) {
    desktop.move_cursor(Point{2500, 5});  // pressed on the grab strip
    drag.drag_started();
    desktop.move_cursor(release);
    drag.drag_moved();
    drag.drag_ended();
    return state.take_pending_snap();
  };

  EXPECT_TRUE(drag.on_grab_strip(0, 17));
  EXPECT_FALSE(drag.on_grab_strip(0, 18));
  // 100 pixels from the right edge is within the threshold; icon-only makes the shelf 50 thick.
  EXPECT_EQ(release_at({4380, 700}), (PendingSnap{DockPosition::Right, kSecond, {4430, 0, 50, 1440}}));
  std::vector<Rect> zones;
  for (const auto& [handle, zone] : desktop.zones()) zones.push_back(zone.bounds);
  EXPECT_EQ(zones, (std::vector<Rect>{{1920, 0, 30, 1440}, {4450, 0, 30, 1440}, {1920, 0, 2560, 30}}));
  state.set_icon_only(false);
  EXPECT_EQ(release_at({4380, 700}), (PendingSnap{DockPosition::Right, kSecond, {4240, 0, 240, 1440}}));
}

TEST(DragState, ALaterSnapReplacesAnUntakenOneAndTakingClearsIt) {
  DragState state(drag_settings({}, {kPrimary}));
  EXPECT_EQ(state.take_pending_snap(), std::nullopt);
  state.record_snap({DockPosition::Top, kPrimary, {0, 0, 1920, 200}});
  state.record_snap({DockPosition::Right, kSecond, {4280, 0, 200, 1440}});
  EXPECT_EQ(state.take_pending_snap(), (PendingSnap{DockPosition::Right, kSecond, {4280, 0, 200, 1440}}));
  EXPECT_EQ(state.take_pending_snap(), std::nullopt);
}

// The distances are layout units: on a monitor at 144 DPI the grab strip, the
// zones, the threshold and the snapped shelf are half as many pixels again.
TEST(DragState, DistancesScaleWithTheMonitorTheDragIsOn) {
  AppConfig config;
  config.snap_threshold = 100;
  config.snap_zone_thickness = 30;
  config.grab_handle_height = 18;
  config.shelf_width = 200;
  DragState state(drag_settings(config, {kSecond, 144}));
  EXPECT_EQ(state.grab_handle_height(), 27);
  EXPECT_EQ(state.zone_thickness(), 45);
  EXPECT_EQ(state.snap_threshold(), 150);
  FakeDragDesktop desktop;
  desktop.set_monitors({kPrimary, kSecond});
  desktop.set_monitor_dpis({96, 144});
  DragController drag{state, desktop, {}};
  desktop.move_cursor(Point{2500, 5});
  drag.drag_started();
  desktop.move_cursor(Point{4340, 700});  // 140 pixels from the right edge, within 150
  drag.drag_moved();
  drag.drag_ended();
  EXPECT_EQ(state.take_pending_snap(), (PendingSnap{DockPosition::Right, kSecond, {4180, 0, 300, 1440}, 144}));

  // Dragged onto the primary monitor at 96 DPI, the same settings are their own size again.
  desktop.move_cursor(Point{900, 5});
  drag.drag_started();
  EXPECT_EQ(state.zone_thickness(), 30);
  desktop.move_cursor(Point{1850, 500});
  drag.drag_moved();
  drag.drag_ended();
  EXPECT_EQ(state.take_pending_snap(), (PendingSnap{DockPosition::Right, kPrimary, {1720, 0, 200, 1080}, 96}));
}

}  // namespace
}  // namespace tessaron

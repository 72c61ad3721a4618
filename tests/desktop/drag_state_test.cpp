#include "desktop/drag_state.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

constexpr Rect kPrimary{0, 0, 1920, 1080};
constexpr Rect kSecond{1920, 0, 2560, 1440};

TEST(DragState, StartsFromTheConfigurationAndTheTargetMonitor) {
  AppConfig config;
  config.snap_threshold = 120;
  config.snap_zone_thickness = 30;
  config.grab_handle_height = 18;
  config.shelf_width = 240;
  config.icon_only_mode = true;
  const DragState state(drag_settings(config, kSecond));
  EXPECT_EQ(state.snap_threshold(), 120);
  EXPECT_EQ(state.zone_thickness(), 30);
  EXPECT_EQ(state.grab_handle_height(), 18);
  EXPECT_EQ(state.shelf_width(), 240);
  EXPECT_TRUE(state.icon_only());
  EXPECT_EQ(state.current_monitor(), kSecond);
  EXPECT_FALSE(state.dragging());
}

TEST(DragState, ALaterSnapReplacesAnUntakenOneAndTakingClearsIt) {
  DragState state(drag_settings({}, kPrimary));
  EXPECT_EQ(state.take_pending_snap(), std::nullopt);
  state.record_snap({DockPosition::Top, kPrimary, {0, 0, 1920, 200}});
  state.record_snap({DockPosition::Right, kSecond, {4280, 0, 200, 1440}});
  EXPECT_EQ(state.take_pending_snap(), (PendingSnap{DockPosition::Right, kSecond, {4280, 0, 200, 1440}}));
  EXPECT_EQ(state.take_pending_snap(), std::nullopt);
}

}  // namespace
}  // namespace tessaron

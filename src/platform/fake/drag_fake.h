#pragma once
// An in-memory desktop for the drag procedure: a cursor, monitors and zone
// windows that remember where they were shown.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/drag_desktop.h"

namespace tessaron {

class FakeDragDesktop final : public DragDesktop {
 public:
  struct Zone {
    Rect bounds;
    bool visible = false;
    int times_shown = 0;
    bool lit = false;
  };

  std::optional<Point> cursor_position() override { return cursor_; }
  // The system's default drag rectangle.
  Size drag_box() override { return {4, 4}; }
  std::optional<DisplayMonitor> monitor_bounds_near(Point point) override;
  Result<WindowHandle> create_snap_zone(Rect bounds) override;
  void show_snap_zone(WindowHandle zone, Rect bounds) override;
  void hide_snap_zone(WindowHandle zone) override;
  void light_snap_zone(WindowHandle zone, bool lit) override { zones_.at(zone).lit = lit; }

  void move_cursor(std::optional<Point> cursor) { cursor_ = cursor; }
  // Monitors in the order they are searched; the nearest one to a point wins.
  void set_monitors(std::vector<Rect> monitors) { monitors_ = std::move(monitors); }
  // The DPI of each monitor of set_monitors, in its order; 96 for any not given.
  void set_monitor_dpis(std::vector<std::uint32_t> dpis) { dpis_ = std::move(dpis); }
  void fail_monitor_queries(bool fail) { fail_monitor_queries_ = fail; }
  // The next `count` zone creations fail with `error`.
  void fail_zone_creations(int count, std::string error) {
    failing_creations_ = count;
    creation_error_ = std::move(error);
  }

  const std::map<WindowHandle, Zone>& zones() const { return zones_; }
  int zones_created() const { return static_cast<int>(zones_.size()); }

 private:
  std::optional<Point> cursor_ = Point{};
  std::vector<Rect> monitors_{{0, 0, 1920, 1080}};
  std::vector<std::uint32_t> dpis_;
  bool fail_monitor_queries_ = false;
  int failing_creations_ = 0;
  std::string creation_error_;
  WindowHandle next_zone_ = 0x700;
  std::map<WindowHandle, Zone> zones_;
};

}  // namespace tessaron

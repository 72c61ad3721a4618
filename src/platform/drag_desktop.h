#pragma once
// What the drag decisions need from the desktop: the cursor, monitor bounds
// and the snap-zone windows.

#include <optional>

#include "core/geometry.h"
#include "core/records.h"
#include "core/result.h"
#include "platform/monitor_system.h"

namespace tessaron {

class DragDesktop {
 public:
  DragDesktop() = default;
  DragDesktop(const DragDesktop&) = delete;
  DragDesktop& operator=(const DragDesktop&) = delete;
  virtual ~DragDesktop() = default;

  virtual std::optional<Point> cursor_position() = 0;
  // How far the cursor may move from a press and still make a click (SM_CXDRAG x SM_CYDRAG).
  virtual Size drag_box() = 0;
  // Full bounds (not the work area) and DPI of the monitor nearest `point`; nothing when they cannot be read.
  virtual std::optional<DisplayMonitor> monitor_bounds_near(Point point) = 0;
  // A hidden, translucent, never-activated zone window at `bounds`, or the system's error text.
  virtual Result<WindowHandle> create_snap_zone(Rect bounds) = 0;
  // Shows the zone topmost at `bounds` without activating it.
  virtual void show_snap_zone(WindowHandle zone, Rect bounds) = 0;
  virtual void hide_snap_zone(WindowHandle zone) = 0;
  // Draws the zone brighter (lit) or as usual: lit while the shelf would land there.
  virtual void light_snap_zone(WindowHandle zone, bool lit) = 0;
};

}  // namespace tessaron

#pragma once
// The desktop as the drag decisions see it: the cursor, monitor bounds and the
// translucent snap-zone windows (class "TessaronSnap"). Use on the thread
// that runs the shelf window: the zone windows belong to it.

#include "platform/drag_desktop.h"
#include "platform/win32/cursor_win32.h"
#include "platform/win32/desktop_win32.h"

namespace tessaron {

// The zone windows it creates live, hidden between drags, for the rest of the process.
class Win32DragDesktop final : public DragDesktop {
 public:
  Win32DragDesktop() = default;

  std::optional<Point> cursor_position() override;
  std::optional<DisplayMonitor> monitor_bounds_near(Point point) override;
  Result<WindowHandle> create_snap_zone(Rect bounds) override;
  void show_snap_zone(WindowHandle zone, Rect bounds) override;
  void hide_snap_zone(WindowHandle zone) override;
  Size drag_box() override;
  void light_snap_zone(WindowHandle zone, bool lit) override;

 private:
  Win32CursorSource cursor_;
  Win32MonitorSystem monitors_;
};

}  // namespace tessaron

#pragma once
// The decisions of the shelf's drag procedure, one call per window message it
// handles. The Win32 procedure only translates messages into these calls.

#include <optional>

#include "core/geometry.h"
#include "platform/drag_desktop.h"
#include "platform/drag_state.h"

namespace tessaron {

class DragController {
 public:
  DragController(DragState& state, DragDesktop& desktop) : state_(state), desktop_(desktop) {}

  // WM_NCHITTEST: whether the point is on the grab strip (reported as the caption).
  bool on_grab_strip(std::int32_t window_top, std::int32_t cursor_y) const;
  // WM_ENTERSIZEMOVE: the system's move loop starts.
  void drag_started();
  // WM_MOVING.
  void drag_moved();
  // WM_EXITSIZEMOVE: snaps to the nearest edge when the cursor is close enough.
  void drag_ended();

 private:
  void track_monitor();
  void create_zones();
  void show_zones();
  void hide_zones();

  DragState& state_;
  DragDesktop& desktop_;
};

}  // namespace tessaron

#pragma once
// What the shelf window's drag procedure reports, one call per window message
// it handles. The procedure makes no decision of its own.

#include <cstdint>

namespace tessaron {

class DragHandler {
 public:
  DragHandler() = default;
  DragHandler(const DragHandler&) = delete;
  DragHandler& operator=(const DragHandler&) = delete;
  virtual ~DragHandler() = default;

  // WM_NCHITTEST: whether screen row `cursor_y` is on the grab strip of a
  // window whose top is `window_top` (the strip then answers as the caption).
  virtual bool on_grab_strip(std::int32_t window_top, std::int32_t cursor_y) const = 0;
  // WM_ENTERSIZEMOVE: the system's move loop starts.
  virtual void drag_started() = 0;
  // WM_MOVING.
  virtual void drag_moved() = 0;
  // WM_EXITSIZEMOVE.
  virtual void drag_ended() = 0;
};

}  // namespace tessaron

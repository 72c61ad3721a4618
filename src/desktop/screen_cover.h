#pragma once
// What lies over a window on the screen: the part of it our shelf covers, and
// whether any other program's window lies above it. A picture copied from the
// screen is only the window's own when nothing else is drawn over it.

#include <optional>
#include <unordered_map>
#include <vector>

#include "core/geometry.h"
#include "core/records.h"
#include "platform/window_system.h"

namespace tessaron {

// Whether two rectangles share any pixel.
bool overlaps(const Rect& a, const Rect& b);

// The largest part of `window` that `shelf` does not cover: the window less
// the strip under the shelf, cut along whichever of the shelf's four sides
// leaves the most. The whole window when they do not overlap; nothing when
// the shelf covers all of it.
std::optional<Rect> beside_shelf(const Rect& window, const std::optional<Rect>& shelf);

// Asks the system's z-order once, and each window above at most once, however
// many windows are asked about: one per capture pass.
class ScreenCover {
 public:
  explicit ScreenCover(WindowSystem& windows) : windows_(windows) {}

  // True when a visible, not minimised, not cloaked window of another process
  // lies above `window` in the z-order and overlaps `rect`. Our own windows
  // (the shelf, the settings window) do not count: the shelf's strip is cut
  // from the picture, the rest come and go. A window missing from the
  // z-order counts as covered, since nothing can be said about what is above it.
  bool covered(WindowHandle window, const Rect& rect);

 private:
  // The screen rectangle of a window that may cover others, or nothing.
  const std::optional<Rect>& shown_rect(WindowHandle window);

  WindowSystem& windows_;
  std::optional<std::vector<WindowHandle>> order_;
  std::optional<ProcessId> own_process_;
  std::unordered_map<WindowHandle, std::optional<Rect>> shown_;
};

}  // namespace tessaron

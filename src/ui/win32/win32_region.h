#pragma once
// The region of a toolkit window: what the system draws of it and hit-tests.
// A transparent window that the compositor blends is hit-tested by its
// rectangle, so its region holds only the pixels the last frame drew; a
// clip (desktop pixels) cuts any window to an area, whatever it draws.

#include <windows.h>

#include <optional>
#include <vector>

#include "core/geometry.h"
#include "ui/canvas.h"
#include "ui/geometry.h"

namespace tessaron::ui {

class WindowRegion {
 public:
  // `by_drawn_pixels`: the window's clear pixels let clicks through.
  explicit WindowRegion(bool by_drawn_pixels) : by_drawn_pixels_(by_drawn_pixels) {}

  void frame_presented(HWND window, const Canvas& frame);
  void set_clip(HWND window, std::optional<Rectangle> area);
  // The window moved or changed size: a clip is in desktop pixels, the region in the window's.
  void window_moved(HWND window);

 private:
  void apply(HWND window);

  bool by_drawn_pixels_;
  // The last frame's drawn part, in client pixels; none before the first frame.
  std::optional<std::vector<Rect>> drawn_;
  std::optional<Rectangle> clip_;
  // What the window has now, in window pixels; none: no region (the whole window).
  std::optional<std::vector<Rect>> applied_;
};

}  // namespace tessaron::ui

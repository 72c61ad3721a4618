#include "desktop/screen_cover.h"

#include <algorithm>
#include <cstdint>

namespace tessaron {

bool overlaps(const Rect& a, const Rect& b) {
  // 64-bit edges: rectangles far off-screen must not overflow.
  const auto right = [](const Rect& r) { return std::int64_t{r.x} + r.width; };
  const auto bottom = [](const Rect& r) { return std::int64_t{r.y} + r.height; };
  return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 &&
         std::max<std::int64_t>(a.x, b.x) < std::min(right(a), right(b)) &&
         std::max<std::int64_t>(a.y, b.y) < std::min(bottom(a), bottom(b));
}

std::optional<Rect> beside_shelf(const Rect& window, const std::optional<Rect>& shelf) {
  if (window.width <= 0 || window.height <= 0) return std::nullopt;
  if (!shelf || !overlaps(window, *shelf)) return window;
  const std::int64_t left = window.x;
  const std::int64_t top = window.y;
  const std::int64_t right = left + window.width;
  const std::int64_t bottom = top + window.height;
  const std::int64_t shelf_right = std::int64_t{shelf->x} + shelf->width;
  const std::int64_t shelf_bottom = std::int64_t{shelf->y} + shelf->height;
  // The four parts of the window beside the shelf's sides: right of it, left
  // of it, below it, above it.
  const std::int64_t parts[4][4] = {
      {shelf_right, top, right, bottom},
      {left, top, shelf->x, bottom},
      {left, shelf_bottom, right, bottom},
      {left, top, right, shelf->y},
  };
  std::optional<Rect> best;
  std::int64_t best_area = 0;
  for (const auto& part : parts) {
    const std::int64_t width = part[2] - part[0];
    const std::int64_t height = part[3] - part[1];
    if (width <= 0 || height <= 0 || width * height <= best_area) continue;
    best_area = width * height;
    best = Rect{static_cast<std::int32_t>(part[0]), static_cast<std::int32_t>(part[1]),
                static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
  }
  return best;
}

bool ScreenCover::covered(WindowHandle window, const Rect& rect) {
  if (!order_) order_ = windows_.top_level_windows();
  for (const WindowHandle above : *order_) {
    if (above == window) return false;
    const auto& shown = shown_rect(above);
    if (shown && overlaps(*shown, rect)) return true;
  }
  return true;
}

const std::optional<Rect>& ScreenCover::shown_rect(WindowHandle window) {
  const auto known = shown_.find(window);
  if (known != shown_.end()) return known->second;
  if (!own_process_) own_process_ = windows_.current_process_id();
  std::optional<Rect> shown;
  // One style query answers both visible and minimised for a top-level window.
  const std::uint32_t style = windows_.style(window);
  const bool on_screen = (style & kStyleVisible) != 0 && (style & kStyleMinimize) == 0;
  // A cloaked window (another virtual desktop, a suspended app) is visible but not drawn.
  if (on_screen && windows_.process_id(window) != *own_process_ && windows_.cloaked(window).value_or(0) == 0) {
    shown = windows_.window_rect(window);
  }
  return shown_.insert_or_assign(window, shown).first->second;
}

}  // namespace tessaron

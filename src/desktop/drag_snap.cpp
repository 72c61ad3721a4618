#include "desktop/drag_snap.h"

#include <algorithm>

namespace tessaron {
namespace {

std::int64_t distance(std::int64_t a, std::int64_t b) { return a > b ? a - b : b - a; }

}  // namespace

SnapDistances snap_distances(Point cursor, Rect monitor) {
  SnapDistances d;
  d.left = distance(cursor.x, monitor.x);
  d.right = distance(std::int64_t{monitor.x} + monitor.width, cursor.x);
  d.top = distance(cursor.y, monitor.y);
  d.min = std::min({d.left, d.right, d.top});
  return d;
}

std::optional<DockPosition> choose_snap_edge(const SnapDistances& d, std::int32_t threshold) {
  if (d.min > threshold) return std::nullopt;
  if (d.left <= d.right && d.left <= d.top) return DockPosition::Left;
  if (d.right <= d.left && d.right <= d.top) return DockPosition::Right;
  return DockPosition::Top;
}

std::int32_t snap_thickness(bool icon_only, std::int32_t shelf_width) { return icon_only ? 50 : shelf_width; }

Rect snap_rect(DockPosition edge, Rect monitor, std::int32_t thickness) {
  switch (edge) {
    case DockPosition::Left: return {monitor.x, monitor.y, thickness, monitor.height};
    case DockPosition::Right: return {monitor.x + monitor.width - thickness, monitor.y, thickness, monitor.height};
    case DockPosition::Top: return {monitor.x, monitor.y, monitor.width, thickness};
  }
  return {};
}

std::array<Rect, 3> snap_zone_rects(Rect monitor, std::int32_t thickness) {
  return {snap_rect(DockPosition::Left, monitor, thickness), snap_rect(DockPosition::Right, monitor, thickness),
          snap_rect(DockPosition::Top, monitor, thickness)};
}

bool in_grab_strip(std::int32_t cursor_y, std::int32_t window_top, std::int32_t grab_handle_height) {
  const std::int64_t d = std::int64_t{cursor_y} - window_top;
  return 0 <= d && d < grab_handle_height;
}

}  // namespace tessaron

/*
 * Arithmetic on screen points and rectangles that turns a cursor position into a docking edge, and
 * an edge into a rectangle. A drop is tested against the zones first and against plain edge
 * distance second; both routes end in choose_snap_edge, so ties resolve alike. The functions keep
 * no state, and the cursor's distances are taken in 64 bits so that far-apart coordinates do not
 * overflow.
 */
#include "desktop/drag_snap.h"

#include <algorithm>
#include <limits>

namespace tessaron {
namespace {

std::int64_t distance(std::int64_t a, std::int64_t b) { return a > b ? a - b : b - a; }

}  // namespace

SnapDistances snap_distances(Point cursor, Rect monitor) {
  SnapDistances d;
  d.left = distance(cursor.x, monitor.x);
  // The right edge is one past the last column: on a monitor at 0 and 1920 wide, a cursor at 1919
  // has distance 1, while one at 0 has left distance 0.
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

bool within_drag_box(Point pressed, Point released, Size box) {
  // Twice the distance against the whole box, so an odd width loses nothing.
  return 2 * distance(pressed.x, released.x) <= box.width && 2 * distance(pressed.y, released.y) <= box.height;
}

std::optional<DockPosition> zone_under(Point cursor, Rect monitor, std::int32_t zone_thickness) {
  // The indexes 0, 1 and 2 below rely on the order left, right, top in which snap_zone_rects
  // returns its rectangles.
  const auto zones = snap_zone_rects(monitor, zone_thickness);
  const auto inside = [&cursor](const Rect& r) {
    return std::int64_t{r.x} <= cursor.x && cursor.x < std::int64_t{r.x} + r.width && std::int64_t{r.y} <= cursor.y &&
           cursor.y < std::int64_t{r.y} + r.height;
  };
  const SnapDistances d = snap_distances(cursor, monitor);
  const std::int64_t infinite = std::numeric_limits<std::int64_t>::max();
  // Each zone's distance, or none outside it; the nearest of those inside wins.
  SnapDistances within{inside(zones[0]) ? d.left : infinite, inside(zones[1]) ? d.right : infinite,
                       inside(zones[2]) ? d.top : infinite, 0};
  within.min = std::min({within.left, within.right, within.top});
  if (within.min == infinite) return std::nullopt;
  // A cursor inside a zone is at most the zone's thickness from its edge, so this threshold
  // refuses none. With zones 100 deep, (30, 10) lies in the left and top zones and gives Top.
  return choose_snap_edge(within, std::numeric_limits<std::int32_t>::max());
}

std::optional<DockPosition> choose_drop_edge(Point cursor, Rect monitor, std::int32_t zone_thickness,
                                             std::int32_t threshold) {
  // A zone wins even beyond the threshold: 60 pixels from the left in a zone 100 deep docks left
  // with a threshold of 20.
  if (const auto zone = zone_under(cursor, monitor, zone_thickness)) return zone;
  return choose_snap_edge(snap_distances(cursor, monitor), threshold);
}

std::int32_t snap_thickness(bool icon_only, std::int32_t shelf_width) { return icon_only ? 50 : shelf_width; }

Rect snap_rect(DockPosition edge, Rect monitor, std::int32_t thickness) {
  switch (edge) {
    case DockPosition::Left: return {monitor.x, monitor.y, thickness, monitor.height};
    // The thickness is taken off so that the outer side stays on the monitor's edge: 1920 wide and
    // 50 thick starts at 1870.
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

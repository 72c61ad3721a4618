/*
 * Turns a cursor position during a drag into a docking strip on one of three monitor edges.
 * snap_distances measures the cursor against the left, right and top edges, choose_snap_edge picks
 * an edge from those distances, and snap_rect lays a strip of the given thickness along it. No
 * function here keeps state, so equal inputs give equal results.
 */
#include "platform/drag_snap.h"

#include <algorithm>

namespace tessaron {
namespace {

std::int64_t distance(std::int64_t a, std::int64_t b) { return a > b ? a - b : b - a; }

}  // namespace

std::string_view snap_edge_name(SnapEdge edge) {
  switch (edge) {
    case SnapEdge::Left: return "left";
    case SnapEdge::Right: return "right";
    case SnapEdge::Top: return "top";
  }
  return "left";
}

SnapDistances snap_distances(Point cursor, Rect monitor) {
  SnapDistances d;
  d.left = distance(cursor.x, monitor.x);
  // Widened before the addition, so the right edge cannot overflow 32 bits.
  d.right = distance(std::int64_t{monitor.x} + monitor.width, cursor.x);
  d.top = distance(cursor.y, monitor.y);
  d.min = std::min({d.left, d.right, d.top});
  return d;
}

std::optional<SnapEdge> choose_snap_edge(const SnapDistances& d, std::int32_t threshold) {
  if (d.min > threshold) return std::nullopt;
  // Ties go to Left, then Right: in the top-left corner, distances 5, 1915 and 5 give Left.
  if (d.left <= d.right && d.left <= d.top) return SnapEdge::Left;
  if (d.right <= d.left && d.right <= d.top) return SnapEdge::Right;
  return SnapEdge::Top;
}

std::int32_t snap_thickness(bool icon_only, std::int32_t shelf_width) { return icon_only ? 50 : shelf_width; }

Rect snap_rect(SnapEdge edge, Rect monitor, std::int32_t thickness) {
  switch (edge) {
    case SnapEdge::Left: return {monitor.x, monitor.y, thickness, monitor.height};
    case SnapEdge::Right: return {monitor.x + monitor.width - thickness, monitor.y, thickness, monitor.height};
    case SnapEdge::Top: return {monitor.x, monitor.y, monitor.width, thickness};
  }
  return {};
}

std::array<Rect, 3> snap_zone_rects(Rect monitor, std::int32_t thickness) {
  return {snap_rect(SnapEdge::Left, monitor, thickness), snap_rect(SnapEdge::Right, monitor, thickness),
          snap_rect(SnapEdge::Top, monitor, thickness)};
}

bool in_grab_strip(std::int32_t cursor_y, std::int32_t window_top, std::int32_t grab_handle_height) {
  // Half-open range: with top 100 and height 8, rows 100 to 107 match.
  const std::int64_t d = std::int64_t{cursor_y} - window_top;
  return 0 <= d && d < grab_handle_height;
}

}  // namespace tessaron

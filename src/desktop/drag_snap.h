#pragma once
// Where a dragged shelf lands: the monitor edge nearest the cursor when the drag
// ends, if it is close enough, and the translucent zones that mark the edges.

#include <array>
#include <cstdint>
#include <optional>

#include "core/geometry.h"
#include "core/records.h"

namespace tessaron {

// Cursor distances to the left, right and top edges; there is no bottom edge.
struct SnapDistances {
  std::int64_t left = 0;
  std::int64_t right = 0;
  std::int64_t top = 0;
  std::int64_t min = 0;

  friend bool operator==(const SnapDistances&, const SnapDistances&) = default;
};

SnapDistances snap_distances(Point cursor, Rect monitor);

// The nearest edge within `threshold` (inclusive); ties go left, then right, then top.
std::optional<DockPosition> choose_snap_edge(const SnapDistances& distances, std::int32_t threshold);

// The shelf's thickness after a snap: 50 in icon-only mode, else the shelf width.
std::int32_t snap_thickness(bool icon_only, std::int32_t shelf_width);

// The shelf's rectangle on `edge`; on the top edge the thickness is its height.
Rect snap_rect(DockPosition edge, Rect monitor, std::int32_t thickness);

// The left, right and top snap zones of a monitor.
std::array<Rect, 3> snap_zone_rects(Rect monitor, std::int32_t thickness);

// True when a cursor at screen row `cursor_y` is on the grab strip of a window whose top is `window_top`.
bool in_grab_strip(std::int32_t cursor_y, std::int32_t window_top, std::int32_t grab_handle_height);

}  // namespace tessaron

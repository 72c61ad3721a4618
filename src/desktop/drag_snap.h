#pragma once
// Where a dragged shelf lands: the snap zone under the cursor when the drag
// ends, else the monitor edge nearest the cursor if it is close enough, and
// the translucent zones that mark the edges.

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

// Whether the button came up within the system's drag rectangle (`box`,
// centred on where it went down): a click or a tremor, not a drag.
bool within_drag_box(Point pressed, Point released, Size box);

// The snap zone under the cursor; in two (a top corner), the one whose edge
// is nearer, ties going left, then right, then top.
std::optional<DockPosition> zone_under(Point cursor, Rect monitor, std::int32_t zone_thickness);

// Where a drag that ended at `cursor` docks: the zone under it, which is what
// the person sees, else the nearest edge within `threshold`.
std::optional<DockPosition> choose_drop_edge(Point cursor, Rect monitor, std::int32_t zone_thickness,
                                             std::int32_t threshold);

// The shelf's thickness after a snap: 50 in icon-only mode, else the shelf width.
std::int32_t snap_thickness(bool icon_only, std::int32_t shelf_width);

// The shelf's rectangle on `edge`; on the top edge the thickness is its height.
Rect snap_rect(DockPosition edge, Rect monitor, std::int32_t thickness);

// The left, right and top snap zones of a monitor.
std::array<Rect, 3> snap_zone_rects(Rect monitor, std::int32_t thickness);

// True when a cursor at screen row `cursor_y` is on the grab strip of a window whose top is `window_top`.
bool in_grab_strip(std::int32_t cursor_y, std::int32_t window_top, std::int32_t grab_handle_height);

}  // namespace tessaron

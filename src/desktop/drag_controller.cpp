/*
 * Turns the start, moves and end of a window's move loop into snap zones on screen and, at the
 * end, a recorded dock edge. Each call reads the cursor afresh, while the monitor is kept in the
 * shared DragState: the start and each move refresh it, and the end measures against the stored
 * value. The zone windows, the press point and the lit zone carry over from call to call.
 */
#include "desktop/drag_controller.h"

#include <fmt/format.h>

#include <utility>

#include "config/dock.h"
#include "core/log.h"
#include "desktop/drag_snap.h"

namespace tessaron {

DragController::DragController(DragState& state, DragDesktop& desktop, PersistDockEdge persist_edge)
    : state_(state), desktop_(desktop), persist_edge_(std::move(persist_edge)) {}

bool DragController::on_grab_strip(std::int32_t window_top, std::int32_t cursor_y) const {
  return in_grab_strip(cursor_y, window_top, state_.grab_handle_height());
}

void DragController::drag_started() {
  log::info(log::kDrag, "[drag] WM_ENTERSIZEMOVE \u2014 drag started");
  state_.set_dragging(true);
  pressed_ = desktop_.cursor_position().value_or(Point{});
  // Comes before the zones are created or shown, because both take their rectangles from the
  // state's current monitor.
  track_monitor();
  if (!zones_created_) create_zones();
  show_zones();
}

void DragController::drag_moved() {
  // Comes before lighting: a monitor change puts out the lit zone, and the call below then lights
  // the right one on the new monitor.
  track_monitor();
  const auto cursor = desktop_.cursor_position().value_or(Point{});
  light_zone(zone_under(cursor, state_.current_monitor(), state_.zone_thickness()));
}

void DragController::drag_ended() {
  log::info(log::kDrag, "[drag] WM_EXITSIZEMOVE \u2014 drag ended");
  state_.set_dragging(false);
  hide_zones();
  // Taking the point out leaves none behind, so an end without a start skips the click check and
  // goes on to choose an edge.
  const auto pressed = std::exchange(pressed_, std::nullopt);

  const auto monitor = state_.current_monitor();
  const auto cursor = desktop_.cursor_position().value_or(Point{});
  // A click on the grab strip enters the same move loop as a drag.
  if (pressed && within_drag_box(*pressed, cursor, desktop_.drag_box())) {
    log::info(log::kDrag,
              fmt::format("[drag] No snap \u2014 released at ({},{}), where it was pressed", cursor.x, cursor.y));
    return;
  }
  const auto d = snap_distances(cursor, monitor);
  log::info(log::kDrag,
            fmt::format("[drag] cursor=({},{}), monitor=({},{},{},{}), dist: L={}, R={}, T={}, min={}", cursor.x,
                        cursor.y, monitor.x, monitor.y, monitor.width, monitor.height, d.left, d.right, d.top, d.min));
  const auto threshold = state_.snap_threshold();
  const auto edge = choose_drop_edge(cursor, monitor, state_.zone_thickness(), threshold);
  if (!edge) {
    log::info(log::kDrag, fmt::format("[drag] No snap \u2014 min_dist {} > threshold {}", d.min, threshold));
    return;
  }
  const auto rect = snap_rect(*edge, monitor, snap_thickness(state_.icon_only(), state_.shelf_width()));
  log::info(log::kDrag, fmt::format("[drag] Snapping to '{}' at ({},{}) size {}x{}", dock_config_text(*edge), rect.x,
                                    rect.y, rect.width, rect.height));
  // Recorded before the edge is persisted, and also when no persist function was given.
  state_.record_snap({*edge, monitor, rect, state_.current_display().dpi});
  if (!persist_edge_) return;
  // The shelf moves whether or not the file could be written: a failure is only reported.
  const Status persisted = persist_edge_(dock_config_text(*edge));
  if (!persisted) log::error(log::kShelf, "Failed to persist dock_position", {{"e", persisted.error()}});
}

void DragController::track_monitor() {
  const auto cursor = desktop_.cursor_position().value_or(Point{});
  const auto monitor = desktop_.monitor_bounds_near(cursor);
  // With no monitor found, the last known one stays in use.
  if (!monitor || *monitor == state_.current_display()) return;
  state_.set_current_monitor(*monitor);
  const Rect& r = monitor->rect;
  log::info(log::kDrag, fmt::format("[drag] Monitor changed to ({},{},{},{})", r.x, r.y, r.width, r.height));
  // The zones follow the cursor onto the new monitor.
  if (zones_created_) {
    hide_zones();
    show_zones();
  }
}

// Runs once: a zone that fails to create keeps handle 0 and is not tried again at later drags,
// while the others still work.
void DragController::create_zones() {
  const auto rects = snap_zone_rects(state_.current_monitor(), state_.zone_thickness());
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    auto zone = desktop_.create_snap_zone(rects[i]);
    if (zone.ok()) {
      zones_[i] = *zone;
    } else {
      log::error(log::kDrag, "[drag] CreateWindowExW failed: " + zone.error());
    }
  }
  zones_created_ = true;
  log::info(log::kDrag, fmt::format("[drag] Snap zones created on main thread: left={}, right={}, top={}", zones_[0],
                                    zones_[1], zones_[2]));
}

void DragController::show_zones() {
  const auto rects = snap_zone_rects(state_.current_monitor(), state_.zone_thickness());
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    if (zones_[i] == 0) continue;
    desktop_.show_snap_zone(zones_[i], rects[i]);
    log::info(log::kDrag, fmt::format("[drag] Showed snap zone {} at ({},{}) {}x{}", i, rects[i].x, rects[i].y,
                                      rects[i].width, rects[i].height));
  }
}

void DragController::hide_zones() {
  // Clears lit_ while the zones are still up, so the next showing starts with none lit.
  light_zone(std::nullopt);
  for (const auto zone : zones_) {
    if (zone != 0) desktop_.hide_snap_zone(zone);
  }
}

void DragController::light_zone(std::optional<DockPosition> under) {
  // Moves within one zone stop here and make no desktop calls.
  if (under == lit_) return;
  // zones_ is in DockPosition order: left, right, top.
  const auto handle = [this](DockPosition edge) { return zones_[static_cast<std::size_t>(edge)]; };
  // Going from the left zone to the top one dims zones_[0], then lights zones_[2].
  if (lit_ && handle(*lit_) != 0) desktop_.light_snap_zone(handle(*lit_), false);
  if (under && handle(*under) != 0) desktop_.light_snap_zone(handle(*under), true);
  // Kept even when that edge has no window, since it tracks the edge under the cursor.
  lit_ = under;
}

}  // namespace tessaron

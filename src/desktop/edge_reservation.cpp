/*
 * Negotiates the shelf's strip with the shell and works out the area the shelf docks in. A request
 * first makes sure the window is registered, then either hides at the edge or reserves: the wanted
 * strip is queried, cut back to its depth, set, and the granted answer widened to a dock area. The
 * registered window and the hiding edge are remembered between requests, so a repeated request
 * does only what has changed.
 */
#include "desktop/edge_reservation.h"

#include <fmt/format.h>

#include <string>

#include "core/log.h"

namespace tessaron {
namespace {

std::string text_of(const Rect& r) { return fmt::format("({},{},{},{})", r.x, r.y, r.width, r.height); }

// The system may answer with any part of the edge; the bar keeps its own
// depth, measured from the edge side the system chose.
Rect keep_thickness(DockPosition edge, Rect r, std::int32_t thickness) {
  switch (edge) {
    case DockPosition::Left: return {r.x, r.y, thickness, r.height};
    // Measured back from the right side: an answer at x 1800 and 60 wide ends at 1860, so a
    // thickness of 100 starts at 1760.
    case DockPosition::Right: return {r.x + r.width - thickness, r.y, thickness, r.height};
    case DockPosition::Top: break;
  }
  return {r.x, r.y, r.width, thickness};
}

}  // namespace

Rect edge_strip(DockPosition edge, Rect monitor, std::int32_t thickness) {
  return keep_thickness(edge, monitor, thickness);
}

Rect dock_area(DockPosition edge, Rect monitor, Rect granted) {
  const std::int32_t monitor_right = monitor.x + monitor.width;
  const std::int32_t monitor_bottom = monitor.y + monitor.height;
  switch (edge) {
    case DockPosition::Left: return {granted.x, granted.y, monitor_right - granted.x, granted.height};
    // A strip from 1760 to 1860 on a monitor from 0 to 1920 gives an area from 0 to 1860, leaving
    // the outer 60 pixels to whatever holds them.
    case DockPosition::Right: return {monitor.x, granted.y, granted.x + granted.width - monitor.x, granted.height};
    case DockPosition::Top: break;
  }
  return {granted.x, granted.y, granted.width, monitor_bottom - granted.y};
}

bool EdgeReservation::registered_as(WindowHandle bar) {
  if (bar_ == bar) return true;
  release();
  if (!host_.add(bar)) {
    log::warn(log::kShelf, "[appbar] The shell refused the shelf as a bar; it docks over the whole edge");
    return false;
  }
  // Set only once the shell has accepted the window, so after a refusal the next request tries
  // again.
  bar_ = bar;
  return true;
}

Rect EdgeReservation::take(const EdgeRequest& request) {
  if (!registered_as(request.bar)) return request.monitor;
  // A hiding entry belongs to one edge of one monitor, so it is withdrawn with the remembered
  // values before they are replaced or a strip is reserved.
  if (hiding_at_ && (!request.auto_hide || *hiding_at_ != request.edge || hiding_monitor_ != request.monitor)) {
    host_.set_auto_hide(request.bar, *hiding_at_, hiding_monitor_, false);
    hiding_at_.reset();
  }
  if (request.auto_hide) {
    // Already hiding at this edge and monitor skips the second registration.
    if (hiding_at_ || host_.set_auto_hide(request.bar, request.edge, request.monitor, true)) {
      hiding_at_ = request.edge;
      hiding_monitor_ = request.monitor;
      return request.monitor;
    }
    // Only one bar may hide at an edge: the shelf slides there unregistered.
    log::info(log::kShelf, "[appbar] Another bar hides at this edge; the shelf hides there without registering");
    release();
    return request.monitor;
  }
  const Rect wanted = edge_strip(request.edge, request.monitor, request.thickness);
  const Rect proposed =
      keep_thickness(request.edge, host_.query_position(request.bar, request.edge, wanted), request.thickness);
  const Rect granted = host_.set_position(request.bar, request.edge, proposed);
  log::info(log::kShelf, fmt::format("[appbar] Reserved {} for the shelf", text_of(granted)));
  return dock_area(request.edge, request.monitor, granted);
}

void EdgeReservation::release() {
  if (!bar_) return;
  host_.remove(*bar_);
  log::info(log::kShelf, "[appbar] Gave the shelf's strip back");
  bar_.reset();
  hiding_at_.reset();
}

}  // namespace tessaron

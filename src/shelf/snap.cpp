#include "shelf/snap.h"

#include <string>

#include "config/dock.h"
#include "core/log.h"
#include "shelf/redock.h"

namespace tessaron::shelf {

ShelfTask take_up_snap(ShelfState& state, const PendingSnap& snap, MonotonicInstant at) {
  log::info(log::kShelf, "[snap] Monitor updated to (" + std::to_string(snap.monitor.x) + "," +
                             std::to_string(snap.monitor.y) + "," + std::to_string(snap.monitor.width) + "," +
                             std::to_string(snap.monitor.height) + ")");
  log::info(log::kShelf, "[shelf] Dock position updated to " + std::string(dock_display_name(snap.dock)) + " via snap");

  // The glide starts from the bar docked on the new edge: full width at the
  // top, full height at the sides.
  const MonitorInfo landed{.x = snap.monitor.x,
                           .y = snap.monitor.y,
                           .width = snap.monitor.width,
                           .height = snap.monitor.height,
                           .dpi = snap.dpi};
  const ShelfGeometry g =
      ShelfGeometry::of(state.config, snap.monitor, snap.dock, state.groups.size(), state.expanded, landed.scale());
  const float t = thickness(g);
  const ui::Point docked = shown_position(g);
  const bool top = snap.dock == DockPosition::Top;
  const ui::Rectangle bar{docked.x, docked.y, top ? static_cast<float>(snap.monitor.width) : t,
                          top ? t : static_cast<float>(snap.monitor.height)};
  Placement to = placement_of(state);
  to.dock = snap.dock;
  to.monitor = snap.monitor;
  to.scale = landed.scale();
  // The shelf now belongs on the monitor it was dropped on, as far as the list
  // knows it; dropped on another, it no longer follows the primary.
  for (const MonitorInfo& m : state.monitors) {
    if (m.rect() != snap.monitor || m.index == state.monitor_index) continue;
    state.monitor_index = m.index;
    state.follows_primary = false;
  }
  return redock(state, to, Glide{bar, kSnapBaseMs, at});
}

}  // namespace tessaron::shelf

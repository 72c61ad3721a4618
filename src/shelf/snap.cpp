#include "shelf/snap.h"

#include <string>

#include "config/dock.h"
#include "core/log.h"
#include "shelf/effects.h"

namespace tessaron::shelf {

ShelfTask take_up_snap(ShelfState& state, const PendingSnap& snap) {
  state.monitor = snap.monitor;
  state.monitor_height = static_cast<float>(snap.monitor.height);
  log::info(log::kShelf, "[snap] Monitor updated to (" + std::to_string(snap.monitor.x) + "," +
                             std::to_string(snap.monitor.y) + "," + std::to_string(snap.monitor.width) + "," +
                             std::to_string(snap.monitor.height) + ")");

  state.dock = snap.dock;
  state.config.dock_position = std::string(dock_config_text(state.dock));
  log::info(log::kShelf,
            "[shelf] Dock position updated to " + std::string(dock_display_name(state.dock)) + " via snap");

  // The animations start from the shown position on the new edge: the strip
  // at the top, the full-height bar at the sides.
  const ShelfGeometry g = state.geometry();
  const float t = thickness(g);
  const ui::Size strip = top_strip_size(g);
  const float my = static_cast<float>(state.monitor.y);
  const bool top = state.dock == DockPosition::Top;
  const Rect& rect = snap.shelf_rect;
  const MonotonicInstant now = state.now();
  const auto duration = animation_duration(kSnapBaseMs, state.config.animation_speed);
  const ui::Point from = shown_position(g);
  const ui::Size from_size = top ? ui::Size{static_cast<float>(state.monitor.width), t}
                                 : ui::Size{t, static_cast<float>(state.monitor.height)};
  const ui::Rectangle to = top ? ui::Rectangle{centred_x(g, strip.width), my, strip.width, t}
                               : ui::Rectangle{static_cast<float>(rect.x), static_cast<float>(rect.y),
                                               static_cast<float>(rect.width), static_cast<float>(rect.height)};
  state.anim_x = ShelfAnimation::run(now, duration, from.x, to.x, kEaseSnap);
  state.anim_y = ShelfAnimation::run(now, duration, from.y, to.y, kEaseSnap);
  state.anim_width = ShelfAnimation::run(now, duration, from_size.width, to.width, kEaseSnap);
  state.anim_height = ShelfAnimation::run(now, duration, from_size.height, to.height, kEaseSnap);
  return ShelfTask::batch({store_monitor(state), store_dock(state)});
}

}  // namespace tessaron::shelf

/*
 * Changes of place follow one path: copy the current Placement out of the state, alter the fields
 * that differ, and hand it to `redock`, which writes it back and works out the window's rectangle
 * from the updated state. `follow_displays` and `change_placement` settle `monitor_index` and
 * `follows_primary` themselves, as `redock` leaves both alone. The state changes at once; the
 * window follows through the returned tasks for a jump, or through later ticks for a glide.
 */
#include "shelf/redock.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "desktop/monitors.h"
#include "shelf/effects.h"

namespace tessaron::shelf {
namespace {

// Rounds because the float product can land just under a whole DPI, which truncation would lower
// by one. With 96 DPI as scale 1, a scale of 1.25 gives 120.
std::uint32_t dpi_of(float scale) { return static_cast<std::uint32_t>(std::lround(scale * kBaseDpi)); }

}  // namespace

Placement placement_of(const ShelfState& state) {
  return {state.dock, state.monitor, state.scale, state.config.icon_only_mode, state.config.auto_hide};
}

ui::Point resting_position(const ShelfState& state) {
  const ShelfGeometry g = state.geometry();
  // A shelf put away is hidden where it stands; only auto-hide slides it out.
  return state.config.auto_hide && !state.revealed ? hidden_position(g) : shown_position(g);
}

ui::Rectangle resting_rect(const ShelfState& state) {
  const ui::Point at = resting_position(state);
  const ui::Size size = resting_size(state.geometry());
  return {at.x, at.y, size.width, size.height};
}

ShelfTask redock(ShelfState& state, const Placement& to, const Motion& motion) {
  // Compared before `state.config` is overwritten below; `rescaled` is likewise taken before the
  // new scale goes in.
  const bool auto_hide_changed = to.auto_hide != state.config.auto_hide;
  // Another edge or monitor has another strip; the shell is asked again either way.
  if (to.dock != state.dock || to.monitor != state.monitor) state.dock_area.reset();
  state.edge_stale = true;
  state.dock = to.dock;
  state.config.dock_position = std::string(dock_config_text(to.dock));
  state.monitor = to.monitor;
  // Reads `docking_rect()` after the reset above, so a new edge or monitor gives the whole
  // monitor's height, and an unchanged one keeps the height of the granted area.
  state.monitor_height = static_cast<float>(state.docking_rect().height);
  const bool rescaled = to.scale != state.scale;
  state.scale = to.scale;
  state.config.icon_only_mode = to.icon_only;
  state.config.auto_hide = to.auto_hide;
  // Auto-hide switched on slides the shelf out; switched off, it stays in.
  if (auto_hide_changed) state.revealed = !to.auto_hide;

  // Needs every field above in place, `revealed` included, since it picks the shown or the hidden
  // position.
  const ui::Rectangle rest = resting_rect(state);
  std::vector<ShelfTask> tasks{store_dock(state), store_monitor(state), store_icon_only(state), store_auto_hide(state)};
  // Laid out at the new scale before the window takes its new size.
  if (rescaled) tasks.push_back(ui::window::rescale(state.shelf_window, state.scale));
  if (std::holds_alternative<Jump>(motion)) {
    // A glide still running would carry the window off its new place.
    state.anim_x = state.anim_y = state.anim_width = state.anim_height = {};
    tasks.push_back(ui::window::resize(state.shelf_window, rest.size()));
    tasks.push_back(ui::window::move_to(state.shelf_window, rest.position()));
  } else {
    const Glide& glide = std::get<Glide>(motion);
    const auto duration = animation_duration(glide.base_ms, state.config.animation_speed);
    const auto run = [&](float from, float target) {
      return ShelfAnimation::run(glide.start, duration, from, target, kEaseSnap);
    };
    // No window task is sent for a glide: the tick's `step_animations` moves and resizes the
    // window from these four, which replace any still running.
    state.anim_x = run(glide.from.x, rest.x);
    state.anim_y = run(glide.from.y, rest.y);
    state.anim_width = run(glide.from.width, rest.width);
    state.anim_height = run(glide.from.height, rest.height);
  }
  return ShelfTask::batch(std::move(tasks));
}

ShelfTask follow_displays(ShelfState& state, std::vector<MonitorInfo> monitors) {
  if (monitors.empty()) return {};
  // Only the primary branch rewrites `monitor_index`. With index 1 and one monitor left, 1 < 1
  // fails and the shelf takes the front monitor, but the index stays 1, so a later list of two
  // finds monitor 1 again.
  const std::uint32_t wanted = state.monitor_index;
  MonitorInfo picked;
  if (state.follows_primary) {
    picked = primary_monitor(monitors);
    state.monitor_index = picked.index;
  } else if (wanted == kSpannedMonitorIndex) {
    picked = spanned_monitor(monitors);
  } else if (wanted < monitors.size()) {
    picked = monitors[wanted];
  } else {
    picked = monitors.front();
    log::warn(log::kShelf,
              "[display] Monitor " + std::to_string(wanted) + " is gone; docking on monitor 0 until it returns");
  }
  log::info(log::kShelf, "[display] Displays changed: " + std::to_string(monitors.size()) + " monitor(s); shelf on (" +
                             std::to_string(picked.x) + "," + std::to_string(picked.y) + "," +
                             std::to_string(picked.width) + "," + std::to_string(picked.height) + ") at " +
                             std::to_string(picked.dpi) + " DPI");
  state.monitor_count = static_cast<std::uint32_t>(monitors.size());
  // `picked` is a copy, so it outlives this move; the count above had to be read first.
  state.monitors = std::move(monitors);
  Placement to = placement_of(state);
  to.monitor = picked.rect();
  to.scale = picked.scale();
  return redock(state, to, Jump{});
}

ShelfTask change_placement(ShelfState& state, const PlacementChange& change, MonotonicInstant at) {
  const ui::Rectangle was = resting_rect(state);
  Placement to = placement_of(state);
  if (change.dock) to.dock = *change.dock;
  if (change.monitor) {
    const MonitorChoice& choice = *change.monitor;
    // Stands in for an empty list: one monitor with index 0, built from the state, so the choice
    // resolves to where the shelf already is.
    const std::vector<MonitorInfo> own{MonitorInfo{0, state.monitor.x, state.monitor.y, state.monitor.width,
                                                   state.monitor.height, dpi_of(state.scale)}};
    const auto& monitors = choice.monitors.empty() ? own : choice.monitors;
    // Spanning works only at the top; elsewhere the shelf docks to monitor 0.
    const MonitorInfo picked = !choice.span                   ? monitor_for(monitors, choice.monitor)
                               : to.dock == DockPosition::Top ? spanned_monitor(monitors)
                                                              : monitor_by_index(monitors, 0);
    to.monitor = picked.rect();
    to.scale = picked.scale();
    state.monitor_index = picked.index;
    state.follows_primary = !choice.span && choice.monitor.is_primary();
    // A span is recorded by the flag below, with monitor 0 as the setting beside it. The flag is
    // kept even when the edge is not the top and monitor 0 was picked.
    state.config.monitor = choice.span ? MonitorSetting::numbered(0) : choice.monitor;
    state.config.span_monitors = choice.span;
  }
  if (change.icon_only) to.icon_only = *change.icon_only;
  if (change.auto_hide) to.auto_hide = *change.auto_hide;
  // Not part of a Placement, so it is written directly; `redock` then marks the edge stale, which
  // has the shell asked again.
  if (change.reserve_edge) state.config.reserve_edge = *change.reserve_edge;
  // The configuration still holds the old mode here. `was` was taken before any change, so the
  // glide starts from the old resting place even if the edge or monitor changes too.
  if (to.icon_only != state.config.icon_only_mode) return redock(state, to, Glide{was, kIconOnlyBaseMs, at});
  return redock(state, to, Jump{});
}

}  // namespace tessaron::shelf

/*
 * Compares what the shelf window should look like, worked out from the state, with what was last
 * asked for, and returns tasks for the differences alone. The last requests are remembered in
 * edge_asked, window_clip and window_shown, so a second call with nothing changed returns an empty
 * batch. When the area granted at the edge changes, the window is resized and moved to its new
 * resting place.
 */
#include "shelf/window_follow.h"

#include <cmath>
#include <utility>
#include <vector>

#include "desktop/monitors.h"
#include "shelf/effects.h"
#include "shelf/redock.h"

namespace tessaron::shelf {
namespace {

// Only the position counts; a running width or height animation is not a slide.
bool sliding(const ShelfState& state) { return state.anim_x.running() || state.anim_y.running(); }

ui::Rectangle rectangle_of(const Rect& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width), static_cast<float>(r.height)};
}

}  // namespace

bool window_wanted_shown(const ShelfState& state) {
  if (!state.visible || state.covered) return false;
  // Sliding keeps the window shown after revealed is cleared, so it disappears when the slide has
  // ended and not at its start.
  return !state.config.auto_hide || state.revealed || sliding(state);
}

std::optional<ui::Rectangle> window_wanted_clip(const ShelfState& state) {
  if (!state.config.auto_hide || !sliding(state)) return std::nullopt;
  return rectangle_of(state.monitor);
}

std::optional<EdgeRequest> wanted_edge(const ShelfState& state) {
  // One bar belongs to one monitor: a strip spanning them all reserves nothing.
  if (!state.native_window || !state.config.reserve_edge || !state.visible ||
      state.monitor_index == kSpannedMonitorIndex) {
    return std::nullopt;
  }
  const auto depth = static_cast<std::int32_t>(std::lround(thickness(state.geometry())));
  // The auto-hide setting is part of the request, so switching it makes the comparison in
  // follow_state differ and the edge is asked for again.
  return EdgeRequest{*state.native_window, state.dock, state.monitor, depth, state.config.auto_hide};
}

ShelfTask follow_state(ShelfState& state) {
  std::vector<ShelfTask> tasks;
  const auto edge = wanted_edge(state);
  // A stale edge is requested again even if the request is the same; with no edge wanted,
  // staleness alone asks for nothing.
  if (edge != state.edge_asked || (edge && state.edge_stale)) {
    if (edge) {
      tasks.push_back(reserve_edge(state, *edge));
    } else if (state.edge_asked) {
      tasks.push_back(release_edge(state));
      // The whole monitor again.
      if (state.dock_area) tasks.push_back(take_up_edge(state, state.monitor));
    }
    state.edge_asked = edge;
  }
  state.edge_stale = false;
  // Cut before it shows, so a peek never flashes on the neighbour.
  if (const auto clip = window_wanted_clip(state); clip != state.window_clip) {
    state.window_clip = clip;
    tasks.push_back(ui::window::clip_to(state.shelf_window, clip));
  }
  if (const bool shown = window_wanted_shown(state); shown != state.window_shown) {
    state.window_shown = shown;
    tasks.push_back(ui::window::show(state.shelf_window, shown));
  }
  return ShelfTask::batch(std::move(tasks));
}

ShelfTask take_up_edge(ShelfState& state, Rect area) {
  // The whole monitor is stored as no area, so that giving the edge back and never having had one
  // compare equal.
  const std::optional<Rect> granted = area == state.monitor ? std::nullopt : std::optional<Rect>(area);
  // Returning here also leaves a running slide alone when the place is unchanged.
  if (granted == state.dock_area) return {};
  state.dock_area = granted;
  state.monitor_height = static_cast<float>(state.docking_rect().height);
  // A slide or glide still running would carry the window off its new place.
  state.anim_x = state.anim_y = state.anim_width = state.anim_height = {};
  const ui::Rectangle rest = resting_rect(state);
  return ShelfTask::batch(
      {ui::window::resize(state.shelf_window, rest.size()), ui::window::move_to(state.shelf_window, rest.position())});
}

}  // namespace tessaron::shelf

#include "shelf/autohide.h"

#include <string>

#include "core/log.h"
#include "shelf/log_text.h"

namespace tessaron::shelf {
namespace {

// Restarts the x and y animations at `now` from wherever they are then (or `fallback`) to `target`.
void slide(ShelfState& state, MonotonicInstant now, const char* what, ui::Point fallback, ui::Point target,
           float base_ms, std::uint8_t easing) {
  // A finished but not yet retired animation still tells where the window is.
  const float from_x = state.anim_x.running() ? value_now(state.anim_x, now) : fallback.x;
  const float from_y = state.anim_y.running() ? value_now(state.anim_y, now) : fallback.y;
  const auto duration = animation_duration(base_ms, state.config.animation_speed);
  log::info(log::kShelf, std::string("[autohide] ") + what + ": (" + whole(from_x) + "," + whole(from_y) + ")→(" +
                             whole(target.x) + "," + whole(target.y) + ") dur=" + std::to_string(duration.count()) +
                             "ms");
  state.anim_x = ShelfAnimation::run(now, duration, from_x, target.x, easing);
  state.anim_y = ShelfAnimation::run(now, duration, from_y, target.y, easing);
}

}  // namespace

ShelfTask start_peek(ShelfState& state, MonotonicInstant at) {
  // Not over a full-screen window, nor for a shelf put away.
  if (state.revealed || !state.visible || state.covered) return {};
  state.revealed = true;
  const ShelfGeometry g = state.geometry();
  slide(state, at, "PEEK", hidden_position(g), shown_position(g), kPeekBaseMs, kEasePeek);
  return ui::window::change_level(state.shelf_window, ui::WindowLevel::AlwaysOnTop);
}

void start_hide(ShelfState& state, MonotonicInstant at) {
  if (!state.revealed || !state.config.auto_hide) return;
  state.revealed = false;
  const ShelfGeometry g = state.geometry();
  slide(state, at, "HIDE", shown_position(g), hidden_position(g), kHideBaseMs, kEaseHide);
}

}  // namespace tessaron::shelf

#pragma once
// The one way the shelf changes its edge, its monitor, icon-only mode or
// auto-hide: a drag's snap and the settings window both come through here, so
// the window lands where the shelf's own geometry says, whoever asked.

#include <variant>

#include "shelf/state.h"

namespace tessaron::shelf {

// What decides where the shelf rests.
struct Placement {
  DockPosition dock = DockPosition::Left;
  Rect monitor;
  float scale = 1;  // the monitor's
  bool icon_only = false;
  bool auto_hide = false;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// The window goes straight to its new place,
struct Jump {};
// or glides there from `from` in `base_ms` at animation speed 1, starting at `start`.
struct Glide {
  ui::Rectangle from;
  float base_ms = 0;
  MonotonicInstant start;
};
using Motion = std::variant<Jump, Glide>;

Placement placement_of(const ShelfState& state);

// Where the window rests when no animation moves it.
ui::Point resting_position(const ShelfState& state);

// The window's rectangle at rest in `state`: shown, or slid out of sight when
// auto-hide has not revealed it (a shelf put away is hidden where it stands).
ui::Rectangle resting_rect(const ShelfState& state);

// Takes up `to` and moves the window to its resting rectangle there; the task
// stores the edge, the monitor and both modes for the worker and the drag module.
ShelfTask redock(ShelfState& state, const Placement& to, const Motion& motion);

// The displays changed: takes up the monitors read again and re-docks on the
// shelf's own monitor at its new size and scale (the primary one, wherever it
// is now, when the shelf follows the primary), or on monitor 0 while its own
// is gone (the configuration keeps the shelf's monitor, so it goes back when
// the monitor returns). An empty list changes nothing.
ShelfTask follow_displays(ShelfState& state, std::vector<MonitorInfo> monitors);

// The settings window's request, made at `at`: the monitor choice is resolved
// against the (new) edge, since monitors are spanned only at the top; a change
// of icon-only mode glides from `at` on, everything else jumps.
ShelfTask change_placement(ShelfState& state, const PlacementChange& change, MonotonicInstant at);

}  // namespace tessaron::shelf

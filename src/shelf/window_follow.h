#pragma once
// What the shelf window shows follows the state after every message: shown
// or hidden, cut to its monitor while it slides, and its edge reserved with
// the shell. Hidden means hidden, not moved past the monitor's edge, where a
// neighbouring monitor would show it.

#include <optional>

#include "desktop/edge_reservation.h"
#include "shelf/state.h"

namespace tessaron::shelf {

// Shown unless put away, stepped aside for a full-screen window, or slid out
// of sight under auto-hide (it shows while it slides).
bool window_wanted_shown(const ShelfState& state);
// The monitor while an auto-hide slide runs, so no part of the shelf lands on a neighbour.
std::optional<ui::Rectangle> window_wanted_clip(const ShelfState& state);
// The strip to reserve, or none: the setting is off, the shelf is put away,
// it spans every monitor, or its window has no handle yet.
std::optional<EdgeRequest> wanted_edge(const ShelfState& state);

// The window operations and the shell's requests that bring the window in
// line with `state`; nothing when it is in line already.
ShelfTask follow_state(ShelfState& state);

// The shell granted `area`: the window moves into it when that changes its place.
ShelfTask take_up_edge(ShelfState& state, Rect area);

}  // namespace tessaron::shelf

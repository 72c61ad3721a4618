#pragma once
// Taking up a snap the drag module finished: the shelf moves to the new edge
// and monitor, tells the worker, and animates from where it was docked on the
// new edge into the snap rectangle.

#include "desktop/drag_state.h"
#include "shelf/state.h"

namespace tessaron::shelf {

// Docks the state to `snap`'s edge and monitor (through `redock`) and starts
// the four snap animations at `at` (the tick that found it), stepped from the
// next tick on. The drag module has already written the edge to config.toml.
ShelfTask take_up_snap(ShelfState& state, const PendingSnap& snap, MonotonicInstant at);

}  // namespace tessaron::shelf

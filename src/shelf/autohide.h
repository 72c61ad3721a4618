#pragma once
// The auto-hide slides: the worker's cursor test posts Peek and Hide, and
// the shelf turns the last one of each tick into a slide of its window.

#include "shelf/state.h"

namespace tessaron::shelf {

// Slides a hidden shelf in from `at` on (even with auto-hide off) and raises
// it above windows opened meanwhile; nothing when it is already revealed or
// Toggle Shelf has put it away.
ShelfTask start_peek(ShelfState& state, MonotonicInstant at);
// Slides a revealed shelf out from `at` on, only with auto-hide on.
void start_hide(ShelfState& state, MonotonicInstant at);

}  // namespace tessaron::shelf

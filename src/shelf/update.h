#pragma once
// The shelf's update: what each message does to the state, and the window
// operations and follow-up work it asks the toolkit for.

#include "shelf/state.h"

namespace tessaron::shelf {

ShelfTask update(ShelfState& state, ShelfMessage message);

}  // namespace tessaron::shelf

#pragma once
// Runs the shelf program on real Win32 windows until its event loop ends.

#include "app/startup.h"
#include "core/result.h"

namespace tessaron {

// Fails when the toolkit cannot create its event loop or the shelf window.
Status run_shelf(shelf::ShelfParams params, std::shared_ptr<DragState> drag_state);

}  // namespace tessaron

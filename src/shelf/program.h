#pragma once
// The shelf as a toolkit program: boot opens the shelf window and builds the
// state; update, view, title and subscription are the shelf's own. The real
// program runs it on the Win32 host, the tests on the headless host.

#include <cstdint>
#include <optional>

#include "shelf/state.h"
#include "shelf/view.h"
#include "ui/runtime.h"
#include "ui/subscription.h"

namespace tessaron::shelf {

using ShelfSubscription = ui::Subscription<ShelfMessage>;
using ShelfProgram = ui::Program<ShelfState, ShelfMessage>;

inline constexpr auto kTickPeriod = std::chrono::milliseconds(250);

struct Boot {
  ShelfState state;
  // Opens the shelf window, then asks for its native handle (ShelfWindowReady).
  ShelfTask task;
};

// The shelf window at `initial_window_rect`, and the state that goes with it.
Boot boot(ShelfParams params, ShelfServices services);

// The 250 ms tick, and a tick as soon as the worker sends something.
ShelfSubscription subscription(const ShelfState& state);

// Update, view, title and subscription of the shelf window alone.
ShelfProgram program();

}  // namespace tessaron::shelf

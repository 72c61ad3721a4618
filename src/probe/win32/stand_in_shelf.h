#pragma once
// A plain window titled "Tessaron Shelf" in place of the real shelf, so the
// worker can be watched on its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>

#include "app/startup.h"

namespace tessaron {

// Opens the stand-in window on the calling thread and prints every message the
// worker sends to the shelf, once per 250 ms, until `seconds` have passed (or
// for ever, when not given: the tray's "Quit Tessaron" then ends the process).
Status run_stand_in_shelf(shelf::ShelfParams params, std::shared_ptr<DragState> drag_state,
                          std::optional<std::uint32_t> seconds, std::ostream& out);

}  // namespace tessaron

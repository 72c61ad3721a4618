#pragma once
// The system's popup menu: built from the program's items, shown at the
// pointer over a window of ours, and answered with the item chosen.

#include <windows.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "ui/menu.h"

namespace tessaron::ui {

// Shows `items` at the pointer, owned by `owner`, and waits until the menu
// closes: the index of the item chosen, or nothing when it was dismissed.
// The menu's own loop dispatches this thread's messages (timers, wakes)
// meanwhile, so it must not run in the middle of a round of the runtime.
std::optional<std::size_t> track_popup_menu(HWND owner, const std::vector<MenuItem>& items);

}  // namespace tessaron::ui

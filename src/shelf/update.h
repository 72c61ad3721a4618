#pragma once
// The shelf's update: what each message does to the state, and the window
// operations and follow-up work it asks the toolkit for.

#include <optional>
#include <string>

#include "shelf/state.h"

namespace tessaron::shelf {

ShelfTask update(ShelfState& state, ShelfMessage message);

// The hotkey text of a key press, such as "Ctrl+Alt+K": nothing without a
// modifier or for a key that has no name.
std::optional<std::string> hotkey_text(const ui::Key& key, const ui::Modifiers& modifiers);

}  // namespace tessaron::shelf

#pragma once
// What each settings-window message does: edits the form, changes the running
// shelf for the four settings that act at once, and returns the window
// operations and effects (settings/effects.h) as the task. Pure: it changes
// only the state it is given.

#include <optional>
#include <string_view>

#include "shelf/state.h"

namespace tessaron::settings {

// Every message is ignored while no form exists (the window is closed).
shelf::ShelfTask settings_update(shelf::ShelfState& state, shelf::SettingsMessage message);

// A text that is a whole number 0 ... 2^32 - 1 in decimal, digits only.
std::optional<std::uint32_t> parse_u32(std::string_view text);

// The form field a recorder's action key ("next", "prev", "toggle") names; none for any other key.
std::string* hotkey_field(SettingsForm& form, std::string_view action);

}  // namespace tessaron::settings

#pragma once
// What each settings-window message does: opens and closes the window, edits
// the form, asks the running shelf to follow the settings that act at once,
// and returns the window operations and effects (settings/effects.h) as the
// task. Pure: it changes only the state it is given.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/state.h"
#include "ui/keys.h"

namespace tessaron::settings {

// The strip's line after a Save that kept a config.toml edited since it was read.
inline constexpr std::string_view kKeptEditedCopy =
    "config.toml had been edited since it was read: that version is kept as config.toml.bak.";

// Edits are ignored while the window is closed.
SettingsTask update(SettingsState& state, SettingsMessage message);

// A text that is a whole number 0 ... 2^32 - 1 in decimal, digits only.
std::optional<std::uint32_t> parse_u32(std::string_view text);

// The form field a recorder's action key ("next", "prev", "toggle") names; none for any other key.
std::string* hotkey_field(SettingsForm& form, std::string_view action);

// The hotkey text of a key press, such as "Ctrl+Alt+K": nothing without a
// modifier or for a key that has no name.
std::optional<std::string> hotkey_text(const ui::Key& key, const ui::Modifiers& modifiers);

}  // namespace tessaron::settings

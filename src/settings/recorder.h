#pragma once
// A hotkey recorder row: the label, the current combination, and a button
// that starts recording ("Record") or cancels it ("Cancel"). The presses
// themselves arrive through the window's key subscription as HotkeyCaptured.

#include <optional>
#include <string>

#include "settings/rows.h"

namespace tessaron::settings {

// The recorder of `action` ("next", "prev" or "toggle") showing `value`; it
// records while `recording` names the same action.
SettingsElement recorder_row(const char* label, const std::string& value, const std::string& action,
                             const std::optional<std::string>& recording);

// The button's widget id for an action, such as "record:toggle".
std::string record_button_id(const std::string& action);

}  // namespace tessaron::settings

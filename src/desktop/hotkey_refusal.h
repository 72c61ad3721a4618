#pragma once
// Combinations the program will not register, whatever the system would say:
// F12, which Windows keeps for the debugger, and a Ctrl+Alt combination that
// types a character on one of the person's keyboard layouts (AltGr arrives as
// Ctrl+Alt, so the hotkey would take that character from every program).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/keyboard_layout.h"

namespace tessaron {

// Why the combination is refused, as the person reads it ("Ctrl+Alt+7 types
// '{' on this keyboard"), or nothing. Without layouts only F12 is refused.
std::optional<std::string> hotkey_refusal(std::uint32_t modifiers, std::uint32_t key, KeyboardLayouts* layouts);

}  // namespace tessaron

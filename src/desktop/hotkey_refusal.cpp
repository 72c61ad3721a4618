/*
 * Decides whether a key combination must be turned down and words the reason, testing the fixed
 * key first and the installed layouts after it.
 */
#include "desktop/hotkey_refusal.h"

#include <algorithm>

#include "config/hotkeys.h"
#include "platform/desktop_text.h"

namespace tessaron {
namespace {

constexpr std::uint32_t kF12 = 123;  // VK_F12

// Control characters are what Ctrl makes of a letter, not something typed.
bool types_text(const std::u16string& typed) {
  // Ctrl+Z's 0x1A does not count as text, but a space (0x20) does.
  return std::ranges::any_of(typed, [](char16_t unit) { return unit >= 0x20 && unit != 0x7F; });
}

}  // namespace

std::optional<std::string> hotkey_refusal(std::uint32_t modifiers, std::uint32_t key, KeyboardLayouts* layouts) {
  const auto combo = combo_text(modifiers, key);
  if (key == kF12) return combo + " uses F12, which Windows keeps for the debugger";
  // Both modifiers must be held; Ctrl or Alt alone passes without asking the layouts.
  const bool ctrl_alt = (modifiers & (kModControl | kModAlt)) == (kModControl | kModAlt);
  if (!ctrl_alt || !layouts) return std::nullopt;
  for (const auto layout : layouts->installed()) {
    const auto typed = layouts->typed_with_ctrl_alt(layout, (modifiers & kModShift) != 0, key);
    if (types_text(typed)) return combo + " types '" + utf8_from_utf16(typed) + "' on this keyboard";
  }
  return std::nullopt;
}

}  // namespace tessaron

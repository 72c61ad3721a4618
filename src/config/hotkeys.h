#pragma once
// The text grammar of hotkey bindings: action names such as next_group and
// key combinations such as Ctrl+Alt+Down, turned into what RegisterHotKey takes.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/app_config.h"
#include "config/problems.h"
#include "core/result.h"

namespace tessaron {

struct HotkeyAction {
  enum class Kind : std::uint8_t { NextGroup, PrevGroup, ToggleShelf, SwitchGroup };

  Kind kind = Kind::NextGroup;
  std::uint64_t group_index = 0;  // SwitchGroup only: position in the group list, from 0

  static constexpr HotkeyAction next_group() { return {Kind::NextGroup, 0}; }
  static constexpr HotkeyAction prev_group() { return {Kind::PrevGroup, 0}; }
  static constexpr HotkeyAction toggle_shelf() { return {Kind::ToggleShelf, 0}; }
  static constexpr HotkeyAction switch_group(std::uint64_t index) { return {Kind::SwitchGroup, index}; }

  friend bool operator==(const HotkeyAction&, const HotkeyAction&) = default;
};

// Modifier flags as RegisterHotKey takes them.
inline constexpr std::uint32_t kModAlt = 0x1;
inline constexpr std::uint32_t kModControl = 0x2;
inline constexpr std::uint32_t kModShift = 0x4;
inline constexpr std::uint32_t kModWin = 0x8;

struct KeyCombo {
  std::uint32_t modifiers = 0;
  std::uint32_t key = 0;  // a Windows virtual-key code

  friend bool operator==(const KeyCombo&, const KeyCombo&) = default;
};

struct HotkeyBinding {
  HotkeyAction action;
  std::uint32_t modifiers = 0;
  std::uint32_t key = 0;

  friend bool operator==(const HotkeyBinding&, const HotkeyBinding&) = default;
};

// "next_group", "prev_group", "toggle_shelf" or "switch_group_N"; case-sensitive.
Result<HotkeyAction> parse_action(std::string_view text);

// Modifiers and one key joined by plus signs, any case, in any order.
Result<KeyCombo> parse_combo(std::string_view text);

// A combination as people write it: "Ctrl+Alt+Shift+Win+Key", the key as the
// grammar names it ("7", "K", "F12", "Right", "PgDn").
std::string combo_text(std::uint32_t modifiers, std::uint32_t key);

// One entry of the table; a bad one is reported as a "[tessaron/hotkeys] ..."
// problem and gives nothing.
std::optional<HotkeyBinding> parse_binding(std::string_view action_text, std::string_view combo_text,
                                           ProblemReport& problems);

// A problem with the hotkey of `action_text`, in config.toml; it is skipped.
FileProblem hotkey_problem(std::string_view action_text, std::string description, std::string report);

// The good entries of the table in its order; each bad one is reported and skipped.
std::vector<HotkeyBinding> parse_bindings(const HotkeyTable& table, ProblemReport& problems);
// The same with the problems' lines on `errors`.
std::vector<HotkeyBinding> parse_bindings(const HotkeyTable& table, std::ostream& errors);

}  // namespace tessaron

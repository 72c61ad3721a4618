// A hotkeys table made of arbitrary texts: lines alternate between an action
// name and its key combination. Every entry is either bound or reported once,
// and what is bound is exactly what the two single parsers say.
#include <sstream>
#include <string>

#include "config/hotkeys.h"
#include "fuzz_target.h"

TESSARON_FUZZ_TARGET(hotkey_bindings) {
  using tessaron::fuzz::require;
  tessaron::HotkeyTable table;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const auto key_end = rest.find('\n');
    const auto key = rest.substr(0, key_end);
    rest = key_end == std::string_view::npos ? std::string_view() : rest.substr(key_end + 1);
    const auto value_end = rest.find('\n');
    const auto value = rest.substr(0, value_end);
    rest = value_end == std::string_view::npos ? std::string_view() : rest.substr(value_end + 1);
    table[std::string(key)] = std::string(value);
  }

  std::ostringstream errors;
  const auto bindings = tessaron::parse_bindings(table, errors);
  std::size_t reported = 0;
  for (const char c : errors.str()) reported += c == '\n' ? 1 : 0;
  require(bindings.size() + reported == table.size(), "an entry neither bound nor reported once");

  auto next = bindings.begin();
  for (const auto& [action_text, combo_text] : table) {
    const auto action = tessaron::parse_action(action_text);
    const auto combo = tessaron::parse_combo(combo_text);
    if (!action || !combo) continue;
    require(next != bindings.end(), "a good entry was skipped");
    require(next->action == *action && next->modifiers == combo->modifiers && next->key == combo->key,
            "a binding differs from its entry");
    require((combo->modifiers & ~0xFu) == 0, "a modifier flag outside Alt, Ctrl, Shift and Win");
    require(combo->key >= 8 && combo->key <= 135, "a key code outside the key table");
    ++next;
  }
  require(next == bindings.end(), "more bindings than good entries");
}

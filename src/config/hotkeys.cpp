/*
 * Turns a table of action and key-combination texts into bindings, and writes a combination back
 * as text. Each entry passes through parse_action and then parse_combo; a failure of either
 * becomes one problem in the ProblemReport and drops that entry alone. parse_combo upper-cases
 * each piece before looking it up, which the token tests in modifier_flag and key_code rely on,
 * while action names are matched exactly as written.
 */
#include "config/hotkeys.h"

#include <iostream>
#include <optional>

#include "core/log_format.h"
#include "core/unicode_text.h"

namespace tessaron {
namespace {

// A whole decimal number with at most one leading plus sign, as u64.
std::optional<std::uint64_t> parse_u64(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, because unsigned overflow would wrap silently. With value
    // 1844674407370955161 a digit of 5 gives exactly UINT64_MAX and passes; with 6 the limit drops
    // to 1844674407370955160 and the number is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<std::uint32_t> modifier_flag(std::string_view token) {
  if (token == "ALT") return kModAlt;
  if (token == "CTRL" || token == "CONTROL") return kModControl;
  if (token == "SHIFT") return kModShift;
  if (token == "WIN" || token == "SUPER") return kModWin;
  return std::nullopt;
}

struct NamedKey {
  std::string_view token;
  std::uint32_t code;
  std::string_view shown;  // how combo_text writes it; the first spelling of a code
};
constexpr NamedKey kNamedKeys[] = {
    {"UP", 38, "Up"},       {"DOWN", 40, "Down"}, {"LEFT", 37, "Left"},
    {"RIGHT", 39, "Right"}, {"HOME", 36, "Home"}, {"END", 35, "End"},
    {"PGUP", 33, "PgUp"},   {"PAGEUP", 33, ""},   {"PGDN", 34, "PgDn"},
    {"PAGEDOWN", 34, ""},   {"INS", 45, "Ins"},   {"INSERT", 45, ""},
    {"DEL", 46, "Del"},     {"DELETE", 46, ""},   {"ESC", 27, "Esc"},
    {"ESCAPE", 27, ""},     {"TAB", 9, "Tab"},    {"SPACE", 32, "Space"},
    {"ENTER", 13, "Enter"}, {"RETURN", 13, ""},   {"BACKSPACE", 8, "Backspace"},
};

// The virtual-key code of an upper-cased key token.
std::optional<std::uint32_t> key_code(std::string_view token) {
  if (token.size() == 1) {
    const char c = token[0];
    // For these characters the virtual-key code equals the ASCII code, so "A" gives 65 and "7"
    // gives 55.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<std::uint32_t>(c);
    return std::nullopt;
  }
  for (const auto& named : kNamedKeys) {
    if (token == named.token) return named.code;
  }
  // F1 ... F24 are VK_F1 (112) ... VK_F24; the number may be written F05.
  if (token.starts_with('F')) {
    // "F05" parses as 5 and gives 116, while F0 and F25 fall through and end as no key.
    if (const auto n = parse_u64(token.substr(1)); n && *n >= 1 && *n <= 24) {
      return static_cast<std::uint32_t>(111 + *n);
    }
  }
  // "07" is the 7 key.
  if (const auto n = parse_u64(token); n && *n <= 9) return static_cast<std::uint32_t>('0' + *n);
  return std::nullopt;
}

std::string key_text(std::uint32_t key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
  if (key >= 112 && key <= 135) return "F" + std::to_string(key - 111);
  for (const auto& named : kNamedKeys) {
    // Skips alternative spellings, whose shown text is empty: code 33 reads PgUp whether it was
    // typed as PGUP or PAGEUP.
    if (named.code == key && !named.shown.empty()) return std::string(named.shown);
  }
  return "key " + std::to_string(key);
}

}  // namespace

Result<HotkeyAction> parse_action(std::string_view text) {
  if (text == "next_group") return HotkeyAction::next_group();
  if (text == "prev_group") return HotkeyAction::prev_group();
  if (text == "toggle_shelf") return HotkeyAction::toggle_shelf();
  static constexpr std::string_view kSwitchPrefix = "switch_group_";
  if (text.starts_with(kSwitchPrefix)) {
    // The index must be a whole number, so a bare prefix fails here with the index error; whether
    // such a group exists is not checked.
    if (const auto index = parse_u64(text.substr(kSwitchPrefix.size()))) return HotkeyAction::switch_group(*index);
    return Error{"Invalid group index in action: " + text::debug_quoted(text)};
  }
  return Error{"Unknown hotkey action: " + text::debug_quoted(text)};
}

Result<KeyCombo> parse_combo(std::string_view text) {
  if (text.empty()) return Error{"Empty hotkey string: " + text::debug_quoted(text)};
  KeyCombo combo;
  bool have_key = false;
  std::size_t start = 0;
  for (;;) {
    const auto plus = text.find('+', start);
    // On the last piece plus is npos, and substr clamps the huge count to the end of the text.
    // After a trailing plus, as in "Ctrl+", start equals the text's size, which substr allows; the
    // empty piece then fails as an unknown key.
    const auto piece = text::to_upper(text::trim(text.substr(start, plus - start)));
    if (const auto flag = modifier_flag(piece)) {
      // Repeated modifiers merge, so "ctrl+control+f5" is valid and gives kModControl with 116,
      // whereas a second key is an error even if it is the same one.
      combo.modifiers |= *flag;
    } else if (const auto code = key_code(piece)) {
      if (have_key) return Error{"Multiple non-modifier keys in hotkey: " + text::debug_quoted(text)};
      combo.key = *code;
      have_key = true;
    } else {
      return Error{"Unknown key token: " + text::debug_quoted(piece)};
    }
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  if (!have_key) return Error{"No key (non-modifier) found in hotkey: " + text::debug_quoted(text)};
  return combo;
}

std::string combo_text(std::uint32_t modifiers, std::uint32_t key) {
  std::string text;
  // The order is fixed here, so "win+ctrl+pageup" comes back as "Ctrl+Win+PgUp".
  if ((modifiers & kModControl) != 0) text += "Ctrl+";
  if ((modifiers & kModAlt) != 0) text += "Alt+";
  if ((modifiers & kModShift) != 0) text += "Shift+";
  if ((modifiers & kModWin) != 0) text += "Win+";
  return text + key_text(key);
}

FileProblem hotkey_problem(std::string_view action_text, std::string description, std::string report) {
  FileProblem problem;
  problem.file = "config.toml";
  problem.description = std::move(description);
  problem.outcome = "The hotkey is skipped.";
  problem.report = std::move(report);
  problem.scope = FileProblem::Scope::OneEntry;
  problem.entry = action_text;
  return problem;
}

std::optional<HotkeyBinding> parse_binding(std::string_view action_text, std::string_view combo_text,
                                           ProblemReport& problems) {
  // The action is checked first, so an entry with both halves wrong reports only its action.
  const auto action = parse_action(action_text);
  if (!action) {
    problems.add(
        hotkey_problem(action_text, action.error(), "[tessaron/hotkeys] Skipping bad action: " + action.error()));
    return std::nullopt;
  }
  const auto combo = parse_combo(combo_text);
  if (!combo) {
    const auto entry = std::string(action_text) + " = " + text::debug_quoted(combo_text);
    problems.add(hotkey_problem(
        action_text, "hotkey " + entry + ": " + combo.error(),
        "[tessaron/hotkeys] Skipping bad combo " + text::debug_quoted(combo_text) + ": " + combo.error()));
    return std::nullopt;
  }
  return HotkeyBinding{*action, combo->modifiers, combo->key};
}

std::vector<HotkeyBinding> parse_bindings(const HotkeyTable& table, ProblemReport& problems) {
  std::vector<HotkeyBinding> bindings;
  for (const auto& [action_text, combo_text] : table) {
    // Good entries keep the table's order; the same combination under two actions yields two
    // bindings.
    if (auto binding = parse_binding(action_text, combo_text, problems)) bindings.push_back(*binding);
  }
  return bindings;
}

std::vector<HotkeyBinding> parse_bindings(const HotkeyTable& table, std::ostream& errors) {
  ProblemReport problems(errors);
  return parse_bindings(table, problems);
}

}  // namespace tessaron

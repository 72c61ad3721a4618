/*
 * Checks how hotkey settings become bindings. Action names and key combinations are first parsed
 * on their own, with exact error texts; parse_bindings then runs both over a table, keeping the
 * good entries and writing one line for each bad one. The last test goes the other way, from a
 * parsed combination to its display text, which must parse to the same combination again.
 */
#include "config/hotkeys.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tessaron {
namespace {

constexpr std::uint32_t kCtrlAlt = kModControl | kModAlt;

TEST(ParseAction, NamesTheFourActionsCaseSensitively) {
  struct Case {
    std::string text;
    // Empty means the text must be refused, with the error given below.
    std::optional<HotkeyAction> action;
    std::string error = {};
  };
  // After the prefix switch_group_ comes an unsigned 64-bit index: 18446744073709551615 is 2^64 -
  // 1 and is accepted, one more is refused. A single plus sign and leading zeros are allowed, but
  // no minus sign or space. Without its last underscore the prefix does not match, so
  // "switch_group" is an unknown action and not a bad index. Quotes and line breaks are escaped in
  // the message.
  const Case cases[] = {
      {"next_group", HotkeyAction::next_group()},
      {"prev_group", HotkeyAction::prev_group()},
      {"toggle_shelf", HotkeyAction::toggle_shelf()},
      {"switch_group_0", HotkeyAction::switch_group(0)},
      {"switch_group_12", HotkeyAction::switch_group(12)},
      {"switch_group_+7", HotkeyAction::switch_group(7)},
      {"switch_group_007", HotkeyAction::switch_group(7)},
      {"switch_group_18446744073709551615", HotkeyAction::switch_group(18446744073709551615u)},
      {"switch_group_18446744073709551616", std::nullopt,
       "Invalid group index in action: \"switch_group_18446744073709551616\""},
      {"switch_group_x", std::nullopt, "Invalid group index in action: \"switch_group_x\""},
      {"switch_group_", std::nullopt, "Invalid group index in action: \"switch_group_\""},
      {"switch_group_-1", std::nullopt, "Invalid group index in action: \"switch_group_-1\""},
      {"switch_group_++1", std::nullopt, "Invalid group index in action: \"switch_group_++1\""},
      {"switch_group_ 1", std::nullopt, "Invalid group index in action: \"switch_group_ 1\""},
      {"Next_Group", std::nullopt, "Unknown hotkey action: \"Next_Group\""},
      {"switch_group", std::nullopt, "Unknown hotkey action: \"switch_group\""},
      {"", std::nullopt, "Unknown hotkey action: \"\""},
      {"say \"hi\"\n", std::nullopt, "Unknown hotkey action: \"say \\\"hi\\\"\\n\""},
  };
  for (const auto& c : cases) {
    const auto result = parse_action(c.text);
    if (c.action) {
      // The ASSERT ends the test before the result is dereferenced without a value.
      ASSERT_TRUE(result.ok()) << c.text << ": " << result.error();
      EXPECT_EQ(*result, *c.action) << c.text;
    } else {
      ASSERT_FALSE(result.ok()) << c.text;
      EXPECT_EQ(result.error(), c.error);
    }
  }
}

TEST(ParseCombo, ModifiersAndOneKeyInAnyCaseAndOrder) {
  struct Case {
    std::string text;
    std::uint32_t modifiers;
    std::uint32_t key;
  };
  // Keys are Windows virtual-key codes. Letters and digits equal their upper-case ASCII codes, so
  // "A" is 65 and "1" is 49; function keys are 111 plus their number, so F12 is 123 and F24 is
  // 135. Numbers are read by value, which is why "f05" is F5 and "07" is the key 7. Repeated
  // modifiers and the pair Win and Super merge into one flag, and a key without modifiers is
  // allowed.
  const Case cases[] = {
      {"ctrl + alt + down", kCtrlAlt, 40},
      {"Ctrl+Alt+1", kCtrlAlt, 49},
      {"A+Ctrl", kModControl, 65},
      {"z", 0, 90},
      {"Control+Shift+Win+Super+Alt+Q", kModControl | kModShift | kModWin | kModAlt, 81},
      {"ctrl+CTRL+Ctrl+x", kModControl, 88},
      {"Win+F1", kModWin, 112},
      {"F24", 0, 135},
      {"Alt+f05", kModAlt, 116},
      {"Alt+F012", kModAlt, 123},
      {"Alt+07", kModAlt, 55},
      {"Alt+00", kModAlt, 48},
      {"Alt+0", kModAlt, 48},
      {"Up", 0, 38},
      {"Left", 0, 37},
      {"RIGHT", 0, 39},
      {"home", 0, 36},
      {"End", 0, 35},
      {"PgUp", 0, 33},
      {"PageUp", 0, 33},
      {"pgdn", 0, 34},
      {"PageDown", 0, 34},
      {"Ins", 0, 45},
      {"Insert", 0, 45},
      {"Del", 0, 46},
      {"Delete", 0, 46},
      {"Esc", 0, 27},
      {"Escape", 0, 27},
      {"Tab", 0, 9},
      {"Space", 0, 32},
      {"Enter", 0, 13},
      {"Return", 0, 13},
      {"Backspace", 0, 8},
      {"\tShift\u00a0+\u3000k ", kModShift, 75},  // Unicode white space is trimmed too
      {"Alt+\u0131", kModAlt, 73},                // dotless i upper-cases to I
      {"Ctrl+\u017fpace", kModControl, 32},       // long s upper-cases to S
  };
  for (const auto& c : cases) {
    const auto result = parse_combo(c.text);
    ASSERT_TRUE(result.ok()) << c.text << ": " << result.error();
    EXPECT_EQ(*result, (KeyCombo{c.modifiers, c.key})) << c.text;
  }
}

TEST(ParseCombo, ErrorsNameTheComboOrTheUpperCasedPiece) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "Empty hotkey string: \"\""},
      {"Ctrl+Alt", "No key (non-modifier) found in hotkey: \"Ctrl+Alt\""},
      {"Ctrl+Q+W", "Multiple non-modifier keys in hotkey: \"Ctrl+Q+W\""},
      {"Q+Ctrl+q", "Multiple non-modifier keys in hotkey: \"Q+Ctrl+q\""},
      {"Ctrl+Foo", "Unknown key token: \"FOO\""},
      {"Ctrl+ foo bar ", "Unknown key token: \"FOO BAR\""},
      {"Ctrl++A", "Unknown key token: \"\""},
      {"Ctrl+", "Unknown key token: \"\""},
      {"   ", "Unknown key token: \"\""},
      {"Ctrl+Foo+Q+W", "Unknown key token: \"FOO\""},  // the first problem ends the parse
      {"Ctrl+Q+W+Foo", "Multiple non-modifier keys in hotkey: \"Ctrl+Q+W+Foo\""},
      {"F0", "Unknown key token: \"F0\""},
      {"F25", "Unknown key token: \"F25\""},
      {"F99999999999999999999999", "Unknown key token: \"F99999999999999999999999\""},
      {"10", "Unknown key token: \"10\""},
      {"-1", "Unknown key token: \"-1\""},
      {"Alt+\u00e9", "Unknown key token: \"\u00c9\""},
      {"Alt+\u00df", "Unknown key token: \"SS\""},
      {"Alt+\x1b", "Unknown key token: \"\\u{1b}\""},
      {"Alt+\"", "Unknown key token: \"\\\"\""},
  };
  for (const auto& c : cases) {
    const auto result = parse_combo(c.text);
    ASSERT_FALSE(result.ok()) << c.text;
    EXPECT_EQ(result.error(), c.error);
  }
}

TEST(ParseBindings, KeepsGoodEntriesAndReportsEachBadOne) {
  // Three entries are good. The others fail in the action or in the combo, and a bad entry must
  // not stop those after it.
  const HotkeyTable table = {
      {"next_group", "ctrl + alt + down"},
      {"Next_Group", "Ctrl+Alt+N"},
      {"prev_group", "Ctrl+Alt"},
      {"switch_group_0", "Ctrl+Alt+1"},
      {"switch_group_12", "Ctrl+Alt+F12"},
      {"switch_group_x", "not looked at"},
      {"toggle_shelf", ""},
  };
  std::ostringstream errors;
  const auto bindings = parse_bindings(table, errors);
  const std::vector<HotkeyBinding> expected = {
      {HotkeyAction::next_group(), kCtrlAlt, 40},
      {HotkeyAction::switch_group(0), kCtrlAlt, 49},
      {HotkeyAction::switch_group(12), kCtrlAlt, 123},
  };
  EXPECT_EQ(bindings, expected);
  // The action is parsed first, and a bad one ends that entry: "not looked at" is no valid combo
  // either, yet switch_group_x gives a single line.
  EXPECT_EQ(errors.str(),
            "[tessaron/hotkeys] Skipping bad action: Unknown hotkey action: \"Next_Group\"\n"
            "[tessaron/hotkeys] Skipping bad combo \"Ctrl+Alt\": No key (non-modifier) found in hotkey: "
            "\"Ctrl+Alt\"\n"
            "[tessaron/hotkeys] Skipping bad action: Invalid group index in action: \"switch_group_x\"\n"
            "[tessaron/hotkeys] Skipping bad combo \"\": Empty hotkey string: \"\"\n");
}

TEST(ParseBindings, AnEmptyTableGivesNothingAndSaysNothing) {
  std::ostringstream errors;
  EXPECT_TRUE(parse_bindings({}, errors).empty());
  EXPECT_EQ(errors.str(), "");
}

TEST(ComboText, WritesWhatTheGrammarReadsBack) {
  struct Case {
    const char* written;
    const char* shown;
  };
  // The shown text has a fixed modifier order whatever was typed: Ctrl comes before Alt and Win,
  // and Alt before Shift. Keys with two names get one of them, so PageDown is shown as PgDn and
  // Return as Enter.
  const Case cases[] = {
      {"ctrl+alt+7", "Ctrl+Alt+7"},     {"Alt+Shift+PageDown", "Alt+Shift+PgDn"},
      {"win+ctrl+f12", "Ctrl+Win+F12"}, {"Shift+Alt+Right", "Alt+Shift+Right"},
      {"Ctrl+Return", "Ctrl+Enter"},    {"alt+q", "Alt+Q"},
  };
  for (const auto& c : cases) {
    const auto combo = parse_combo(c.written);
    ASSERT_TRUE(combo) << c.written;
    EXPECT_EQ(combo_text(combo->modifiers, combo->key), c.shown);
    const auto again = parse_combo(c.shown);
    ASSERT_TRUE(again) << c.shown;
    // Compares flags and key code, not text, since the typed and the shown spelling may differ.
    EXPECT_EQ(*again, *combo) << c.shown;
  }
}

}  // namespace
}  // namespace tessaron

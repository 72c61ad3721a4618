// Editing one line of text: keys, selection, the clipboard and the length
// limit, on text whose characters take one, two and four bytes.
#include "ui/text_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf8.h"
#include "ui_fixture.h"

namespace tessaron::ui {
namespace {

using testing::control;

const std::string kAcute = "\xC3\xA9";          // é, two bytes
const std::string kEmoji = "\xF0\x9F\x98\x80";  // 😀, four bytes (a surrogate pair in UTF-16)
// Boundaries at 0, 1, 3, 7 and 8.
const std::string kMixed = "a" + kAcute + kEmoji + "b";
const std::string kStray = "\xFF";  // never valid in UTF-8
const std::string kNoEmoji = "a" + kAcute + "b";
const std::string kNoAcute = "a" + kEmoji + "b";

TextSelection at(std::size_t offset) { return TextSelection::at(offset); }

KeyPress plain(NamedKey k) { return {Key::of(k), {}}; }
KeyPress shifted(NamedKey k) {
  Modifiers m;
  m.shift = true;
  return {Key::of(k), m};
}
KeyPress with_control(NamedKey k) {
  Modifiers m;
  m.control = true;
  return {Key::of(k), m};
}

struct KeyCase {
  const char* name;
  std::string text;
  TextSelection before;
  KeyPress key;
  std::string after;
  TextSelection selection;
  std::optional<std::string> copied;
};

TEST(TextEditing, KeysMoveSelectDeleteAndCopyByWholeCharacters) {
  const std::string clipboard = "x\ny";  // pasted on one line
  const std::vector<KeyCase> cases = {
      {"Home", kMixed, at(8), plain(NamedKey::Home), kMixed, {0, 0}, {}},
      {"End", kMixed, at(0), plain(NamedKey::End), kMixed, {8, 8}, {}},
      {"Shift+End selects to the end", kMixed, at(1), shifted(NamedKey::End), kMixed, {1, 8}, {}},
      {"Shift+Home selects to the start", kMixed, at(7), shifted(NamedKey::Home), kMixed, {7, 0}, {}},
      {"Left steps over the emoji", kMixed, at(7), plain(NamedKey::ArrowLeft), kMixed, {3, 3}, {}},
      {"Right steps over the emoji", kMixed, at(3), plain(NamedKey::ArrowRight), kMixed, {7, 7}, {}},
      {"Right at the end stays", kMixed, at(8), plain(NamedKey::ArrowRight), kMixed, {8, 8}, {}},
      {"Shift+Left selects the emoji", kMixed, at(7), shifted(NamedKey::ArrowLeft), kMixed, {7, 3}, {}},
      {"Shift+Right grows a selection", kMixed, {1, 3}, shifted(NamedKey::ArrowRight), kMixed, {1, 7}, {}},
      {"Left collapses a selection to its start", kMixed, {7, 1}, plain(NamedKey::ArrowLeft), kMixed, {1, 1}, {}},
      {"Right collapses a selection to its end", kMixed, {7, 1}, plain(NamedKey::ArrowRight), kMixed, {7, 7}, {}},
      {"Control+A selects all", kMixed, at(3), control("a"), kMixed, {0, 8}, {}},
      {"Backspace takes the whole emoji", kMixed, at(7), plain(NamedKey::Backspace), kNoEmoji, {3, 3}, {}},
      {"Delete takes the whole emoji", kMixed, at(3), plain(NamedKey::Delete), kNoEmoji, {3, 3}, {}},
      {"Backspace takes the two-byte character", kMixed, at(3), plain(NamedKey::Backspace), kNoAcute, {1, 1}, {}},
      {"Backspace at the start does nothing", kMixed, at(0), plain(NamedKey::Backspace), kMixed, {0, 0}, {}},
      {"Delete at the end does nothing", kMixed, at(8), plain(NamedKey::Delete), kMixed, {8, 8}, {}},
      {"Backspace removes the selection", kMixed, {1, 7}, plain(NamedKey::Backspace), "ab", {1, 1}, {}},
      {"Delete removes a backward selection", kMixed, {7, 1}, plain(NamedKey::Delete), "ab", {1, 1}, {}},
      {"Control+C copies the selection", kMixed, {1, 7}, control("c"), kMixed, {1, 7}, kAcute + kEmoji},
      {"Control+Insert copies too", kMixed, {3, 7}, with_control(NamedKey::Insert), kMixed, {3, 7}, kEmoji},
      {"Control+C without a selection copies nothing", kMixed, at(3), control("c"), kMixed, {3, 3}, {}},
      {"Control+X cuts", kMixed, {1, 7}, control("x"), "ab", {1, 1}, kAcute + kEmoji},
      {"Shift+Delete cuts", kMixed, {0, 1}, shifted(NamedKey::Delete), kAcute + kEmoji + "b", {0, 0}, "a"},
      {"Control+V pastes over the selection", kMixed, {1, 7}, control("v"), "axyb", {3, 3}, {}},
      {"Shift+Insert pastes at the caret", "ab", at(1), shifted(NamedKey::Insert), "axyb", {3, 3}, {}},
      {"An invalid byte is a character", "a" + kStray + "b", at(2), plain(NamedKey::Backspace), "ab", {1, 1}, {}},
      {"A cut-off sequence goes bytewise", kEmoji.substr(0, 2), at(0), plain(NamedKey::Delete), "\x9F", {0, 0}, {}},
  };
  for (const auto& c : cases) {
    const EditCommand command = edit_command(c.key);
    const EditOutcome out = apply_edit(command, c.text, c.before, std::nullopt, clipboard);
    EXPECT_EQ(out.text.value_or(c.text), c.after) << c.name;
    EXPECT_EQ(out.text.has_value(), c.after != c.text) << c.name;
    EXPECT_EQ(out.selection, c.selection) << c.name;
    EXPECT_EQ(out.copied, c.copied) << c.name;
  }
}

TEST(TextEditing, KeysThatAreNotEditingPassOn) {
  Modifiers alt;
  alt.alt = true;
  Modifiers control_only;
  control_only.control = true;
  const std::vector<KeyPress> others = {
      {Key::of_character("a"), {}},            // typing arrives as text
      {Key::of_character("k"), control_only},  // a shortcut of the program's
      {Key::of(NamedKey::ArrowLeft), alt},    {Key::of(NamedKey::Tab), {}}, {Key::of(NamedKey::F2), {}},
  };
  for (const auto& k : others) EXPECT_EQ(edit_command(k).key, EditKey::None) << k.key.character;
  EXPECT_EQ(edit_command(plain(NamedKey::Enter)).key, EditKey::Submit);
  EXPECT_EQ(edit_command(plain(NamedKey::Escape)).key, EditKey::Cancel);
  // Upper-case letters, as some layouts report them with Control, are the same shortcuts.
  EXPECT_EQ(edit_command(control("V")).key, EditKey::Paste);
}

TEST(TextEditing, TypingReplacesTheSelectionAndDropsControlCharacters) {
  const EditOutcome typed = replace_selection(kMixed, {1, 7}, kAcute + "\tx", std::nullopt);
  EXPECT_EQ(typed.text, "a" + kAcute + "xb");
  EXPECT_EQ(typed.selection, at(4));
  // A control character alone (Control+A arrives as one) types nothing and keeps the selection.
  const EditOutcome control_char = replace_selection(kMixed, {0, 8}, "\x01", std::nullopt);
  EXPECT_EQ(control_char.text, std::nullopt);
  EXPECT_EQ(control_char.selection, (TextSelection{0, 8}));
  // A selection past the end of a text that became shorter is brought back inside it.
  const EditOutcome clamped = replace_selection("ab", {1, 9}, "z", std::nullopt);
  EXPECT_EQ(clamped.text, "az");
}

TEST(TextEditing, ALongPasteIsCutAtTheLimitWithoutSplittingACharacter) {
  // Ten kilobytes: 60 letters, then emoji. Byte 64 falls inside the second
  // emoji; the limit of 64 characters keeps four whole emoji.
  std::string clipboard(60, 'a');
  while (clipboard.size() < 10 * 1024) clipboard += kEmoji;
  const EditOutcome pasted = apply_edit({EditKey::Paste}, "", {}, 64, clipboard);
  ASSERT_TRUE(pasted.text);
  EXPECT_EQ(*pasted.text, std::string(60, 'a') + kEmoji + kEmoji + kEmoji + kEmoji);
  EXPECT_EQ(pasted.selection, at(76));
  // Over a selection, the characters kept around it count: "Pro" + 61 pasted.
  const EditOutcome over = apply_edit({EditKey::Paste}, "Project", {3, 7}, 64, clipboard);
  ASSERT_TRUE(over.text);
  EXPECT_EQ(code_point_count(*over.text), 64u);
  EXPECT_TRUE(is_valid_utf8(*over.text));
  EXPECT_EQ(over.text->substr(0, 3), "Pro");
  EXPECT_EQ(over.text->substr(over.text->size() - 4), kEmoji);
  // At the limit, typing adds nothing; over a selection it replaces it.
  const std::string full(64, 'z');
  EXPECT_EQ(replace_selection(full, at(64), "!", 64).text, std::nullopt);
  EXPECT_EQ(replace_selection(full, {0, 2}, "!!!", 64).text, "!!" + std::string(62, 'z'));
}

TEST(TextEditing, CountsAndCutsByCodePoint) {
  EXPECT_EQ(code_point_count(kMixed), 4u);
  EXPECT_EQ(first_code_points(kMixed, 3), "a" + kAcute + kEmoji);
  EXPECT_EQ(first_code_points(kMixed, 9), kMixed);
  // An offset inside a character falls back to its start.
  EXPECT_EQ(boundary_at_or_before(kMixed, 5), 3u);
  EXPECT_EQ(boundary_at_or_before(kMixed, 99), 8u);
}

}  // namespace
}  // namespace tessaron::ui

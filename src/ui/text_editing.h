#pragma once
// Editing one line of UTF-8 text: what a key does to the text, its caret and
// its selection. Offsets are bytes on code point boundaries, the steps
// core/utf8 decodes (an invalid byte is a step of its own), so an edit never
// splits a character. Pure: the text input widget applies the outcome.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/keys.h"

namespace tessaron::ui {

// The caret and the other end of the selection; equal when nothing is selected.
struct TextSelection {
  std::size_t anchor = 0;
  std::size_t caret = 0;

  static TextSelection at(std::size_t offset) { return {offset, offset}; }
  bool empty() const { return anchor == caret; }
  std::size_t start() const { return anchor < caret ? anchor : caret; }
  std::size_t end() const { return anchor < caret ? caret : anchor; }

  friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

// The boundary before `offset` (0 at the start) and after it (the size at the end).
std::size_t previous_boundary(std::string_view text, std::size_t offset);
std::size_t next_boundary(std::string_view text, std::size_t offset);
// The last boundary at or before `offset`.
std::size_t boundary_at_or_before(std::string_view text, std::size_t offset);

std::size_t code_point_count(std::string_view text);
// The longest start of `text` with at most `count` code points.
std::string_view first_code_points(std::string_view text, std::size_t count);

// What a one-line field takes of typed or pasted text: control characters
// (line breaks, tabs, escapes) are dropped.
std::string single_line(std::string_view text);

enum class EditKey : std::uint8_t {
  None,  // not an editing key: typing arrives as text, shortcuts pass on
  Left,
  Right,
  Home,
  End,
  SelectAll,
  Backspace,
  Delete,
  Copy,
  Cut,
  Paste,
  Submit,
  Cancel,
};

struct EditCommand {
  EditKey key = EditKey::None;
  bool extend = false;  // Shift held: the move carries the selection along

  friend bool operator==(const EditCommand&, const EditCommand&) = default;
};

// The command a key press means to a text field: arrows, Home and End (with
// Shift to select), Control+A, Backspace, Delete, Control+C or Control+Insert,
// Control+X or Shift+Delete, Control+V or Shift+Insert, Enter, Escape.
EditCommand edit_command(const KeyPress& press);

struct EditOutcome {
  std::optional<std::string> text;  // the new text, when the command changed it
  TextSelection selection;
  std::optional<std::string> copied;  // for the clipboard: Copy and Cut of a selection
};

// Carries out a moving, deleting or clipboard command (Submit, Cancel and
// None change nothing). `clipboard` is what Paste inserts; `max_length`
// limits the text's code points.
EditOutcome apply_edit(EditCommand command, std::string_view text, TextSelection selection,
                       std::optional<std::size_t> max_length, std::string_view clipboard = {});

// The text with the selection replaced by what a one-line field takes of
// `inserted`, cut so the result keeps at most `max_length` code points (a
// text already longer takes nothing); the caret follows the insertion.
EditOutcome replace_selection(std::string_view text, TextSelection selection, std::string_view inserted,
                              std::optional<std::size_t> max_length);

}  // namespace tessaron::ui

/*
 * Implements the editing of a single-line text field as functions that keep no state: text and
 * selection go in, an EditOutcome comes out. edit_command turns a key press into a command, and
 * apply_edit carries it out, handing a paste to replace_selection, which also serves inserted
 * text. An outcome without a text means the text is unchanged; the selection is returned either
 * way. Offsets are bytes, and both editing functions first pull the selection onto character
 * boundaries, so cuts never split a character.
 */
#include "ui/text_editing.h"

#include <algorithm>

#include "core/utf8.h"

namespace tessaron::ui {

namespace {

std::size_t step_at(std::string_view text, std::size_t offset) { return decode_utf8(text, offset).length; }

// The selection inside the text and on its boundaries, whatever the text became.
TextSelection clamp(std::string_view text, TextSelection s) {
  return {boundary_at_or_before(text, s.anchor), boundary_at_or_before(text, s.caret)};
}

// Expects from <= to, both on boundaries; the caret ends up where the removed range began.
EditOutcome erase(std::string_view text, std::size_t from, std::size_t to) {
  std::string next(text.substr(0, from));
  next.append(text.substr(to));
  return {std::move(next), TextSelection::at(from), std::nullopt};
}

// Accepts the capital too, so shortcuts still work with Shift or Caps Lock.
bool is_letter(const Key& key, char lower) {
  return key.is_character() && key.character.size() == 1 &&
         (key.character[0] == lower || key.character[0] == lower - 'a' + 'A');
}

}  // namespace

// In "aé" the é takes bytes 1 and 2, so offset 2 gives 1. The walk ends because steps are at least
// one byte long, and its cost grows with the offset.
std::size_t boundary_at_or_before(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  // Boundaries are where decoding from the start lands, so walk from there.
  std::size_t at = 0;
  while (true) {
    const std::size_t next = at + step_at(text, at);
    if (next > offset) return at;
    at = next;
  }
}

std::size_t previous_boundary(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  if (offset == 0) return 0;
  // Stepping back one byte lands inside or at the start of the previous character, and rounding
  // down finds its start: 3 in "aé" becomes 2, then 1.
  return boundary_at_or_before(text, offset - 1);
}

std::size_t next_boundary(std::string_view text, std::size_t offset) {
  // Rounding down first makes an offset inside a character move to that character's end.
  offset = boundary_at_or_before(text, offset);
  return offset >= text.size() ? text.size() : offset + step_at(text, offset);
}

std::size_t code_point_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += step_at(text, at)) ++count;
  return count;
}

std::string_view first_code_points(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t taken = 0; taken < count && at < text.size(); ++taken) at += step_at(text, at);
  return text.substr(0, at);
}

// Control bytes are removed, not replaced, so "a\nb" becomes "ab". Bytes of multi-byte characters
// are 0x80 or above and pass through.
std::string single_line(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, those high bytes would be negative and fail the test below without
    // this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) kept.push_back(c);
  }
  return kept;
}

EditCommand edit_command(const KeyPress& press) {
  const Modifiers& m = press.modifiers;
  if (m.alt || m.logo) return {};
  const Key& key = press.key;
  if (key.is_character()) {
    // A plain character yields no command, which leaves it to be inserted as text.
    if (!m.control) return {};
    if (is_letter(key, 'a')) return {EditKey::SelectAll};
    if (is_letter(key, 'c')) return {EditKey::Copy};
    if (is_letter(key, 'x')) return {EditKey::Cut};
    if (is_letter(key, 'v')) return {EditKey::Paste};
    return {};
  }
  switch (key.named) {
    case NamedKey::ArrowLeft: return {EditKey::Left, m.shift};
    case NamedKey::ArrowRight: return {EditKey::Right, m.shift};
    case NamedKey::Home: return {EditKey::Home, m.shift};
    case NamedKey::End: return {EditKey::End, m.shift};
    case NamedKey::Backspace: return {EditKey::Backspace};
    // Shift+Delete, Ctrl+Insert and Shift+Insert are the older keys for cut, copy and paste. With
    // both modifiers held, Delete just deletes and Insert does nothing.
    case NamedKey::Delete: return {m.shift && !m.control ? EditKey::Cut : EditKey::Delete};
    case NamedKey::Insert:
      if (m.control && !m.shift) return {EditKey::Copy};
      if (m.shift && !m.control) return {EditKey::Paste};
      return {};
    case NamedKey::Enter: return {EditKey::Submit};
    case NamedKey::Escape: return {EditKey::Cancel};
    default: return {};
  }
}

EditOutcome replace_selection(std::string_view text, TextSelection selection, std::string_view inserted,
                              std::optional<std::size_t> max_length) {
  const TextSelection s = clamp(text, selection);
  std::string taken = single_line(inserted);
  // Nothing to insert (a control character typed with a shortcut) leaves the selection alone.
  if (taken.empty()) return {std::nullopt, s, std::nullopt};
  const std::string_view before = text.substr(0, s.start());
  const std::string_view after = text.substr(s.end());
  if (max_length) {
    const std::size_t kept = code_point_count(before) + code_point_count(after);
    // The limit counts code points, not bytes. In "hello" with "ell" selected and a limit of 5,
    // two are kept, so "abcdef" is cut to "abc" and the result is "habco". The comparison keeps
    // the unsigned subtraction from wrapping when the text is already at or over the limit.
    const std::size_t room = kept >= *max_length ? 0 : *max_length - kept;
    taken.resize(first_code_points(taken, room).size());
  }
  // With no room left, a non-empty selection is still removed; without one nothing changes.
  if (taken.empty() && s.empty()) return {std::nullopt, s, std::nullopt};
  std::string next(before);
  next.append(taken);
  next.append(after);
  return {std::move(next), TextSelection::at(s.start() + taken.size()), std::nullopt};
}

EditOutcome apply_edit(EditCommand command, std::string_view text, TextSelection selection,
                       std::optional<std::size_t> max_length, std::string_view clipboard) {
  const TextSelection s = clamp(text, selection);
  // With anchor 2 and caret 5, Shift+Left keeps the anchor and moves the caret to 4 in ASCII text;
  // plain Left puts both at 2.
  const auto move_to = [&](std::size_t caret) {
    return EditOutcome{std::nullopt, {command.extend ? s.anchor : caret, caret}, std::nullopt};
  };
  switch (command.key) {
    case EditKey::Left:
      // Without Shift, a selection collapses to its start rather than moving on.
      if (!command.extend && !s.empty()) return move_to(s.start());
      return move_to(previous_boundary(text, s.caret));
    case EditKey::Right:
      if (!command.extend && !s.empty()) return move_to(s.end());
      return move_to(next_boundary(text, s.caret));
    case EditKey::Home: return move_to(0);
    case EditKey::End: return move_to(text.size());
    case EditKey::SelectAll: return {std::nullopt, {0, text.size()}, std::nullopt};
    case EditKey::Backspace:
      if (!s.empty()) return erase(text, s.start(), s.end());
      // Leaving the switch reports an unchanged text, so a key with nothing to delete does not
      // look like an edit.
      if (s.caret == 0) break;
      return erase(text, previous_boundary(text, s.caret), s.caret);
    case EditKey::Delete:
      if (!s.empty()) return erase(text, s.start(), s.end());
      if (s.caret >= text.size()) break;
      return erase(text, s.caret, next_boundary(text, s.caret));
    case EditKey::Copy:
    case EditKey::Cut: {
      // Without a selection, copied stays unset, which differs from having copied an empty string.
      if (s.empty()) break;
      EditOutcome out =
          command.key == EditKey::Cut ? erase(text, s.start(), s.end()) : EditOutcome{std::nullopt, s, std::nullopt};
      // Read from the original text, because after a cut the outcome's text no longer holds these
      // bytes.
      out.copied = std::string(text.substr(s.start(), s.end() - s.start()));
      return out;
    }
    case EditKey::Paste: return replace_selection(text, s, clipboard, max_length);
    case EditKey::None:
    case EditKey::Submit:
    case EditKey::Cancel: break;
  }
  return {std::nullopt, s, std::nullopt};
}

}  // namespace tessaron::ui

#pragma once
// Keys as the toolkit reports them: a named key or the character a key types.

#include <cstdint>
#include <string>

namespace tessaron::ui {

enum class NamedKey : std::uint8_t {
  None,  // the key types a character instead (see Key::character)
  Enter,
  Tab,
  Space,
  Backspace,
  Delete,
  Insert,
  Escape,
  ArrowDown,
  ArrowLeft,
  ArrowRight,
  ArrowUp,
  Home,
  End,
  PageUp,
  PageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  F13,
  F14,
  F15,
  F16,
  F17,
  F18,
  F19,
  F20,
  F21,
  F22,
  F23,
  F24,
  Alt,
  Control,
  Shift,
  Super,
  CapsLock,
  NumLock,
  ScrollLock,
  PrintScreen,
  Pause,
  ContextMenu,
  Unidentified,
};

struct Key {
  NamedKey named = NamedKey::Unidentified;
  // For a character key: the character the key types without modifiers, as UTF-8
  // (lower case for letters on most layouts). Empty for named keys.
  std::string character;

  static Key of(NamedKey k) { return {k, {}}; }
  static Key of_character(std::string text) { return {NamedKey::None, std::move(text)}; }

  bool is_character() const { return named == NamedKey::None; }
  // Alt, Control, Shift or the logo key.
  bool is_modifier() const {
    return named == NamedKey::Alt || named == NamedKey::Control || named == NamedKey::Shift || named == NamedKey::Super;
  }

  friend bool operator==(const Key&, const Key&) = default;
};

struct Modifiers {
  bool control = false;
  bool alt = false;
  bool shift = false;
  bool logo = false;

  bool any() const { return control || alt || shift || logo; }
  friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

struct KeyPress {
  Key key;
  Modifiers modifiers;

  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

}  // namespace tessaron::ui

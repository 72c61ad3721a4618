#pragma once
// The keyboard layouts the person can type with, asked what a key types while
// Ctrl and Alt are held: Windows reports AltGr as Ctrl+Alt, so a hotkey on such
// a combination would take that character away from every program.

#include <cstdint>
#include <string>
#include <vector>

namespace tessaron {

// A keyboard layout's handle (HKL) as an integer.
using KeyboardLayoutId = std::uint64_t;

class KeyboardLayouts {
 public:
  KeyboardLayouts() = default;
  KeyboardLayouts(const KeyboardLayouts&) = delete;
  KeyboardLayouts& operator=(const KeyboardLayouts&) = delete;
  virtual ~KeyboardLayouts() = default;

  // Every layout the person can switch to (GetKeyboardLayoutList).
  virtual std::vector<KeyboardLayoutId> installed() = 0;
  // What virtual key `key` types in `layout` with Ctrl and Alt held, and Shift
  // when `shift` (ToUnicodeEx, leaving the keyboard's state alone): a dead key
  // gives its own character; empty when the key types nothing.
  virtual std::u16string typed_with_ctrl_alt(KeyboardLayoutId layout, bool shift, std::uint32_t key) = 0;
};

}  // namespace tessaron

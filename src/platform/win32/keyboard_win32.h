#pragma once
// The keyboard layouts through GetKeyboardLayoutList and ToUnicodeEx.

#include "platform/keyboard_layout.h"

namespace tessaron {

class Win32KeyboardLayouts final : public KeyboardLayouts {
 public:
  std::vector<KeyboardLayoutId> installed() override;
  std::u16string typed_with_ctrl_alt(KeyboardLayoutId layout, bool shift, std::uint32_t key) override;
};

}  // namespace tessaron

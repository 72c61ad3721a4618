#pragma once
// Keyboard layouts as tables of what AltGr (Ctrl+Alt) types on them.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/keyboard_layout.h"

namespace tessaron {

struct FakeLayout {
  KeyboardLayoutId id = 0;
  // (Shift held, virtual key) -> what Ctrl+Alt with them types.
  std::map<std::pair<bool, std::uint32_t>, std::u16string> ctrl_alt;
};

// German (0407), French (040C), US (0409) and UK (0809), as their AltGr layers are published.
FakeLayout german_layout();
FakeLayout french_layout();
FakeLayout us_layout();
FakeLayout uk_layout();

class FakeKeyboardLayouts final : public KeyboardLayouts {
 public:
  explicit FakeKeyboardLayouts(std::vector<FakeLayout> layouts = {us_layout()}) : layouts_(std::move(layouts)) {}

  std::vector<KeyboardLayoutId> installed() override;
  std::u16string typed_with_ctrl_alt(KeyboardLayoutId layout, bool shift, std::uint32_t key) override;

 private:
  std::vector<FakeLayout> layouts_;
};

}  // namespace tessaron

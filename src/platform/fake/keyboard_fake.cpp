/*
 * Builds four keyboard layouts as tables and answers from them what Ctrl+Alt types. A lookup finds
 * the layout by its id first, then the pair of Shift state and virtual key within it.
 */
#include "platform/fake/keyboard_fake.h"

#include <algorithm>

namespace tessaron {
namespace {

// Virtual keys of the punctuation keys the tables use.
constexpr std::uint32_t kOemPlus = 0xBB;  // VK_OEM_PLUS: "+" (German), "=" (French)
constexpr std::uint32_t kOem4 = 0xDB;     // VK_OEM_4: "ß" (German), ")" (French)
constexpr std::uint32_t kOem8 = 0xDF;     // VK_OEM_8: "`" (UK)
constexpr std::uint32_t kOem102 = 0xE2;   // VK_OEM_102: "<" beside the left Shift

}  // namespace

FakeLayout german_layout() {
  // Both 16-bit halves hold 0x0407, the language id; the low half of a Windows layout handle is
  // the language.
  return {0x04070407,
          {{{false, '2'}, u"\u00B2"},
           {{false, '3'}, u"\u00B3"},
           {{false, '7'}, u"{"},
           {{false, '8'}, u"["},
           {{false, '9'}, u"]"},
           {{false, '0'}, u"}"},
           {{false, kOem4}, u"\\"},
           {{false, 'Q'}, u"@"},
           {{false, 'E'}, u"\u20AC"},
           {{false, 'M'}, u"\u00B5"},
           {{false, kOemPlus}, u"~"},
           {{false, kOem102}, u"|"}}};
}

FakeLayout french_layout() {
  return {0x040C040C,
          {{{false, '2'}, u"~"},
           {{false, '3'}, u"#"},
           {{false, '4'}, u"{"},
           {{false, '5'}, u"["},
           {{false, '6'}, u"|"},
           {{false, '7'}, u"`"},
           {{false, '8'}, u"\\"},
           {{false, '9'}, u"^"},
           {{false, '0'}, u"@"},
           {{false, kOem4}, u"]"},
           {{false, kOemPlus}, u"}"},
           {{false, 'E'}, u"\u20AC"}}};
}

// The table is empty, so each key looked up on this layout types nothing.
FakeLayout us_layout() { return {0x04090409, {}}; }

FakeLayout uk_layout() {
  // Shift is part of the lookup key: A gives one letter without it and the capital with it, while
  // 4 has an entry only without Shift.
  return {0x08090809,
          {{{false, '4'}, u"\u20AC"},
           {{false, 'A'}, u"\u00E1"},
           {{false, 'E'}, u"\u00E9"},
           {{false, 'I'}, u"\u00ED"},
           {{false, 'O'}, u"\u00F3"},
           {{false, 'U'}, u"\u00FA"},
           {{true, 'A'}, u"\u00C1"},
           {{true, 'E'}, u"\u00C9"},
           {{false, kOem8}, u"\u00A6"}}};
}

std::vector<KeyboardLayoutId> FakeKeyboardLayouts::installed() {
  std::vector<KeyboardLayoutId> ids;
  for (const auto& layout : layouts_) ids.push_back(layout.id);
  return ids;
}

std::u16string FakeKeyboardLayouts::typed_with_ctrl_alt(KeyboardLayoutId layout, bool shift, std::uint32_t key) {
  // The first layout with this id answers; a later duplicate is not reached.
  const auto found = std::ranges::find(layouts_, layout, &FakeLayout::id);
  // An unknown layout and a key without an entry both give an empty string, so the caller can't
  // tell them apart.
  if (found == layouts_.end()) return {};
  const auto typed = found->ctrl_alt.find({shift, key});
  return typed == found->ctrl_alt.end() ? std::u16string{} : typed->second;
}

}  // namespace tessaron

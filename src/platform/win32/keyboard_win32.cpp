#include "platform/win32/keyboard_win32.h"

#include <windows.h>

#include <array>

namespace tessaron {
namespace {

HKL to_hkl(KeyboardLayoutId layout) { return reinterpret_cast<HKL>(static_cast<std::uintptr_t>(layout)); }

// Bit 2 of ToUnicodeEx's flags: the keyboard's state, a pending dead key
// included, is left as it was.
constexpr UINT kKeepKeyboardState = 0x4;

}  // namespace

std::vector<KeyboardLayoutId> Win32KeyboardLayouts::installed() {
  const int count = GetKeyboardLayoutList(0, nullptr);
  if (count <= 0) return {};
  std::vector<HKL> layouts(static_cast<std::size_t>(count));
  const int got = GetKeyboardLayoutList(count, layouts.data());
  std::vector<KeyboardLayoutId> ids;
  for (int i = 0; i < got && i < count; ++i) {
    ids.push_back(
        static_cast<KeyboardLayoutId>(reinterpret_cast<std::uintptr_t>(layouts[static_cast<std::size_t>(i)])));
  }
  return ids;
}

std::u16string Win32KeyboardLayouts::typed_with_ctrl_alt(KeyboardLayoutId layout, bool shift, std::uint32_t key) {
  std::array<BYTE, 256> state{};
  // AltGr arrives as the left Ctrl with the right Alt.
  for (const int held : {VK_CONTROL, VK_LCONTROL, VK_MENU, VK_RMENU}) state[static_cast<std::size_t>(held)] = 0x80;
  if (shift) {
    for (const int held : {VK_SHIFT, VK_LSHIFT}) state[static_cast<std::size_t>(held)] = 0x80;
  }
  const HKL hkl = to_hkl(layout);
  const UINT scan = MapVirtualKeyExW(key, MAPVK_VK_TO_VSC, hkl);
  std::array<wchar_t, 8> typed{};
  const int count =
      ToUnicodeEx(key, scan, state.data(), typed.data(), static_cast<int>(typed.size()), kKeepKeyboardState, hkl);
  // A dead key (-1) leaves its own character in the buffer.
  const int length = count < 0 ? 1 : std::min<int>(count, static_cast<int>(typed.size()));
  return std::u16string(typed.begin(), typed.begin() + length);
}

}  // namespace tessaron

/*
 * Translates Win32 key codes, wheel deltas, character messages and file drops into toolkit values.
 * The free functions keep nothing between calls, while TypedText holds the first half of a
 * surrogate pair until the second arrives. Typed text and layout characters leave as UTF-8 through
 * narrow().
 */
#include "ui/win32/win32_input.h"

#include <string>
#include <string_view>

#include "ui/win32/win32_text.h"

namespace tessaron::ui {

Key key_of(WPARAM vk) {
  switch (vk) {
    case VK_RETURN: return Key::of(NamedKey::Enter);
    case VK_TAB: return Key::of(NamedKey::Tab);
    case VK_SPACE: return Key::of(NamedKey::Space);
    case VK_BACK: return Key::of(NamedKey::Backspace);
    case VK_DELETE: return Key::of(NamedKey::Delete);
    case VK_INSERT: return Key::of(NamedKey::Insert);
    case VK_ESCAPE: return Key::of(NamedKey::Escape);
    case VK_DOWN: return Key::of(NamedKey::ArrowDown);
    case VK_LEFT: return Key::of(NamedKey::ArrowLeft);
    case VK_RIGHT: return Key::of(NamedKey::ArrowRight);
    case VK_UP: return Key::of(NamedKey::ArrowUp);
    case VK_HOME: return Key::of(NamedKey::Home);
    case VK_END: return Key::of(NamedKey::End);
    case VK_PRIOR: return Key::of(NamedKey::PageUp);
    case VK_NEXT: return Key::of(NamedKey::PageDown);
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT: return Key::of(NamedKey::Shift);
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: return Key::of(NamedKey::Control);
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU: return Key::of(NamedKey::Alt);
    case VK_LWIN:
    case VK_RWIN: return Key::of(NamedKey::Super);
    case VK_CAPITAL: return Key::of(NamedKey::CapsLock);
    case VK_NUMLOCK: return Key::of(NamedKey::NumLock);
    case VK_SCROLL: return Key::of(NamedKey::ScrollLock);
    case VK_SNAPSHOT: return Key::of(NamedKey::PrintScreen);
    case VK_PAUSE: return Key::of(NamedKey::Pause);
    case VK_APPS: return Key::of(NamedKey::ContextMenu);
    default: break;
  }
  if (vk >= VK_F1 && vk <= VK_F24) {
    // Relies on NamedKey listing F1 to F24 in order without gaps: VK_F5 is 4 past VK_F1, so it
    // becomes F1 + 4.
    return Key::of(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + static_cast<int>(vk - VK_F1)));
  }
  // Letter and digit keys by their virtual key, whatever the layout types:
  // shortcuts and global hotkeys are bound to virtual keys.
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
    // Digits sort below 'A', so one comparison tells them from letters: 'Q' becomes "q", '7' stays
    // "7".
    return Key::of_character(std::string(1, static_cast<char>(vk >= 'A' ? vk - 'A' + 'a' : vk)));
  }
  // Other keys: the character the key types on the current layout without
  // modifiers; the top bit marks a dead key.
  const UINT c = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_CHAR) & 0x7FFFFFFFu;
  // Zero means the layout gives the key no character, which leaves it Unidentified.
  if (c != 0) {
    // CharLowerW lowers a single character passed in the pointer's low word.
    const auto lower = static_cast<wchar_t>(
        reinterpret_cast<ULONG_PTR>(CharLowerW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c)))) & 0xFFFF);
    return Key::of_character(narrow(std::wstring_view(&lower, 1)));
  }
  return Key::of(NamedKey::Unidentified);
}

Modifiers current_modifiers() {
  Modifiers m;
  // GetKeyState sets the top bit of a signed short while the key is down, hence the sign test; the
  // toggle bit does not affect it.
  m.control = GetKeyState(VK_CONTROL) < 0;
  m.alt = GetKeyState(VK_MENU) < 0;
  m.shift = GetKeyState(VK_SHIFT) < 0;
  m.logo = GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0;
  return m;
}

float wheel_pixels(int delta) {
  // Stays at 3 if the setting cannot be read.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // WHEEL_PAGESCROLL is the largest UINT, a marker for page scrolling, and must not reach the
  // multiplication below.
  if (lines == WHEEL_PAGESCROLL) lines = 15;
  // At 3 lines a full notch of 120 gives 60 pixels, and a fine wheel's delta of 30 gives 15; the
  // sign is kept.
  return static_cast<float>(delta) / WHEEL_DELTA * static_cast<float>(lines) * 20.0f;
}

std::optional<std::string> TypedText::take(wchar_t unit) {
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    high_surrogate_ = unit;
    return std::nullopt;
  }
  std::wstring text;
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    // A low half with no high half before it leaves the text empty and is dropped.
    if (high_surrogate_) text = {high_surrogate_, unit};
  } else if (unit >= 0x20 && unit != 0x7F) {
    text = {unit};
  }
  // Any unit but a high half ends the wait, so a stale half never joins a later one. 0xD83D then
  // 0xDE00 yields one character at the second call.
  high_surrogate_ = 0;
  if (text.empty()) return std::nullopt;
  return narrow(text);
}

FilesDropped dropped_files(HDROP drop) {
  FilesDropped dropped;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    // The length leaves out the terminator that the call writes, so there is room for one more and
    // the resize trims it.
    std::wstring path(length + 1, L'\0');
    DragQueryFileW(drop, i, path.data(), length + 1);
    path.resize(length);
    dropped.paths.emplace_back(path);
  }
  // Frees the drop's memory, so the paths must be copied out first and the handle not used
  // afterwards.
  DragFinish(drop);
  return dropped;
}

}  // namespace tessaron::ui

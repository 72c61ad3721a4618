/*
 * Registers hotkeys for the calling thread instead of a window, so their messages land in that
 * thread's queue and are fetched by polling. take_hotkey_message keeps the message it removed, and
 * pass_on_taken_message can dispatch that one once.
 */
#include "platform/win32/hotkey_win32.h"

#include <windows.h>

namespace tessaron {

struct Win32HotkeyHost::Taken {
  MSG message{};
  bool valid = false;
};

Win32HotkeyHost::Win32HotkeyHost() : taken_(std::make_unique<Taken>()) {}
Win32HotkeyHost::~Win32HotkeyHost() = default;

bool Win32HotkeyHost::register_hotkey(std::int32_t id, std::uint32_t modifiers, std::uint32_t key) {
  // Held down, the combination arrives once rather than at the keyboard's repeat rate.
  return RegisterHotKey(nullptr, id, modifiers | MOD_NOREPEAT, key) != FALSE;
}

void Win32HotkeyHost::unregister_hotkey(std::int32_t id) { UnregisterHotKey(nullptr, id); }

std::optional<std::int32_t> Win32HotkeyHost::take_hotkey_message() {
  taken_->valid = PeekMessageW(&taken_->message, nullptr, WM_HOTKEY, WM_HOTKEY, PM_REMOVE) != FALSE;
  if (!taken_->valid) return std::nullopt;
  // For WM_HOTKEY, wParam is the id that was given to register_hotkey.
  return static_cast<std::int32_t>(taken_->message.wParam);
}

void Win32HotkeyHost::pass_on_taken_message() {
  if (!taken_->valid) return;
  TranslateMessage(&taken_->message);
  DispatchMessageW(&taken_->message);
  taken_->valid = false;
}

// The top bit says whether the key is down now; the other bits are masked out.
bool Win32HotkeyHost::key_down(std::uint32_t key) { return (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0; }

}  // namespace tessaron

// Hotkey registration and the WM_HOTKEY pump against the real system.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/hotkey_win32.h"
#include "platform/win32/keyboard_win32.h"
#include "worker/hotkey_registry.h"
#include "worker/recording_switcher.h"

namespace tessaron {
namespace {

using testing::RecordingSwitcher;

TEST(Win32Hotkeys, ConflictingSecondRegistrationFailsWithItsId) {
  Win32HotkeyHost host;
  HotkeyRegistry registry(host);
  std::ostringstream errors;
  const auto registered = registry.register_table({{"next_group", "Ctrl+Alt+K"}, {"prev_group", "ctrl+alt+k"}}, errors);
  EXPECT_EQ(registered, 1u);
  EXPECT_EQ(errors.str(), "[tessaron/hotkeys] Failed to register hotkey id=2 (combo in use by another app?)\n");
  EXPECT_EQ(registry.bindings().size(), 1u);
  EXPECT_TRUE(registry.bindings().contains(1));
}

TEST(Win32Hotkeys, ReleasedCombinationsCanBeTakenAgain) {
  Win32HotkeyHost host;
  std::ostringstream errors;
  {
    HotkeyRegistry first(host);
    ASSERT_EQ(first.register_table({{"toggle_shelf", "Ctrl+Alt+J"}}, errors), 1u);
    // Held by the first registry: a second one on the same thread is refused.
    HotkeyRegistry second(host);
    EXPECT_EQ(second.register_table({{"toggle_shelf", "Ctrl+Alt+J"}}, errors), 0u);
  }
  HotkeyRegistry third(host);
  EXPECT_EQ(third.register_table({{"toggle_shelf", "Ctrl+Alt+J"}}, errors), 1u);
}

TEST(Win32Hotkeys, PumpTakesOnlyHotkeyMessages) {
  Win32HotkeyHost host;
  HotkeyRegistry registry(host);
  std::ostringstream errors;
  ASSERT_EQ(registry.register_table({{"next_group", "Ctrl+Alt+F7"}, {"switch_group_3", "Ctrl+Alt+F8"}}, errors), 2u);
  auto [shelf, inbox] = make_channel<InboxMessage>();
  RecordingSwitcher switcher;

  const DWORD thread = GetCurrentThreadId();
  PostThreadMessageW(thread, WM_HOTKEY, 2, MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_F8));
  PostThreadMessageW(thread, WM_APP + 9, 0, 0);
  PostThreadMessageW(thread, WM_HOTKEY, 1, MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_F7));
  PostThreadMessageW(thread, WM_HOTKEY, 42, 0);  // not ours
  registry.dispatch(switcher, shelf);
  EXPECT_EQ(switcher.calls, (std::vector<std::string>{"index 3", "next"}));

  // The other message is still waiting, and no hotkey message is left.
  MSG message{};
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_HOTKEY, WM_HOTKEY, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_APP + 9));
}

void send_key(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(input));
}

TEST(Win32Hotkeys, AKeyIsDownUntilItIsLetGo) {
  Win32HotkeyHost host;
  send_key(VK_F9, false);
  EXPECT_TRUE(host.key_down(VK_F9));
  send_key(VK_F9, true);
  EXPECT_FALSE(host.key_down(VK_F9));
}

// Wine 8 keeps the US layout whatever X's layout is (measured), where Ctrl+Alt
// types nothing; the AltGr layers themselves are tested on the fake layouts.
TEST(Win32KeyboardLayouts, TheThreadsLayoutIsInstalledAndAsked) {
  Win32KeyboardLayouts layouts;
  const auto installed = layouts.installed();
  const auto current = static_cast<KeyboardLayoutId>(reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0)));
  EXPECT_NE(std::find(installed.begin(), installed.end(), current), installed.end());
  EXPECT_EQ(layouts.typed_with_ctrl_alt(current, false, '7'), u"");
  // Asking changed nothing a later key press would meet.
  EXPECT_FALSE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
}

}  // namespace
}  // namespace tessaron

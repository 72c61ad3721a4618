#pragma once
// System-wide hotkeys of the calling thread: registered without a window, so
// their messages arrive in the registering thread's queue.

#include <cstdint>
#include <optional>

namespace tessaron {

class HotkeyHost {
 public:
  HotkeyHost() = default;
  HotkeyHost(const HotkeyHost&) = delete;
  HotkeyHost& operator=(const HotkeyHost&) = delete;
  virtual ~HotkeyHost() = default;

  // False when the combination is taken (by another program or an earlier
  // registration). A held combination is asked not to repeat (MOD_NOREPEAT).
  virtual bool register_hotkey(std::int32_t id, std::uint32_t modifiers, std::uint32_t key) = 0;
  virtual void unregister_hotkey(std::int32_t id) = 0;
  // Removes the thread's next hotkey message without waiting and gives its id; other messages stay queued.
  virtual std::optional<std::int32_t> take_hotkey_message() = 0;
  // Hands the message last taken on to the thread's normal translation and dispatch.
  virtual void pass_on_taken_message() = 0;
  // Whether the virtual key is held down now (GetAsyncKeyState).
  virtual bool key_down(std::uint32_t key) = 0;
};

}  // namespace tessaron

#pragma once
// Hotkeys through RegisterHotKey with no window; use on one thread only.

#include <memory>

#include "platform/hotkey_host.h"

namespace tessaron {

class Win32HotkeyHost final : public HotkeyHost {
 public:
  Win32HotkeyHost();
  ~Win32HotkeyHost() override;

  bool register_hotkey(std::int32_t id, std::uint32_t modifiers, std::uint32_t key) override;
  void unregister_hotkey(std::int32_t id) override;
  std::optional<std::int32_t> take_hotkey_message() override;
  void pass_on_taken_message() override;
  bool key_down(std::uint32_t key) override;

 private:
  struct Taken;
  std::unique_ptr<Taken> taken_;
};

}  // namespace tessaron

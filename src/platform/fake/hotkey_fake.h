#pragma once
// Hotkeys in memory: combinations other programs hold, registrations, and a
// queue of pressed hotkeys the test fills.

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/hotkey_host.h"

namespace tessaron {

class FakeHotkeyHost final : public HotkeyHost {
 public:
  struct Combination {
    std::uint32_t modifiers = 0;
    std::uint32_t key = 0;
    friend bool operator==(const Combination&, const Combination&) = default;
    friend bool operator<(const Combination& a, const Combination& b) {
      return std::tie(a.modifiers, a.key) < std::tie(b.modifiers, b.key);
    }
  };

  bool register_hotkey(std::int32_t id, std::uint32_t modifiers, std::uint32_t key) override;
  void unregister_hotkey(std::int32_t id) override;
  std::optional<std::int32_t> take_hotkey_message() override;
  void pass_on_taken_message() override { ++passed_on_; }
  bool key_down(std::uint32_t key) override { return held_keys_.contains(key); }

  // Another program already holds this combination.
  void take_elsewhere(Combination combination) { held_elsewhere_.insert(combination); }
  // The user presses the hotkey registered under `id` (or any id: the system sends what it has).
  void press(std::int32_t id) { pending_.push_back(id); }
  // The user holds a key down, or lets it go; while a hotkey's key is held, the
  // test presses it again for each repeat the system would send.
  void hold_key(std::uint32_t key) { held_keys_.insert(key); }
  void release_key(std::uint32_t key) { held_keys_.erase(key); }

  const std::map<std::int32_t, Combination>& registered() const { return registered_; }
  const std::vector<std::int32_t>& unregistered() const { return unregistered_; }
  std::size_t pending() const { return pending_.size(); }
  int passed_on() const { return passed_on_; }

 private:
  std::set<Combination> held_elsewhere_;
  std::map<std::int32_t, Combination> registered_;
  std::vector<std::int32_t> unregistered_;
  std::deque<std::int32_t> pending_;
  std::set<std::uint32_t> held_keys_;
  int passed_on_ = 0;
};

}  // namespace tessaron

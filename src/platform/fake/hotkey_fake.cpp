/*
 * Grants or refuses hotkey registrations from in-memory tables and hands out queued presses oldest
 * first.
 */
#include "platform/fake/hotkey_fake.h"

#include <algorithm>

namespace tessaron {

bool FakeHotkeyHost::register_hotkey(std::int32_t id, std::uint32_t modifiers, std::uint32_t key) {
  const Combination combination{modifiers, key};
  // A combination is refused even when the same id already holds it; a free one replaces whatever
  // the id held.
  const bool taken = held_elsewhere_.contains(combination) ||
                     std::any_of(registered_.begin(), registered_.end(),
                                 [&](const auto& entry) { return entry.second == combination; });
  if (taken) return false;
  registered_[id] = combination;
  return true;
}

void FakeHotkeyHost::unregister_hotkey(std::int32_t id) {
  // Logged even when the id is not registered.
  unregistered_.push_back(id);
  registered_.erase(id);
}

std::optional<std::int32_t> FakeHotkeyHost::take_hotkey_message() {
  if (pending_.empty()) return std::nullopt;
  const auto id = pending_.front();
  pending_.pop_front();
  return id;
}

}  // namespace tessaron

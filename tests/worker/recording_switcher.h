#pragma once
// A group switcher that writes down what the hotkeys asked of it, shared by the
// registry's tests against the fake hotkey host and against the real system.

#include <cstdint>
#include <string>
#include <vector>

#include "worker/hotkey_registry.h"

namespace tessaron::testing {

class RecordingSwitcher final : public GroupSwitcher {
 public:
  void switch_to_index(std::uint64_t n) override { calls.push_back("index " + std::to_string(n)); }
  void switch_next_group() override { calls.push_back("next"); }
  void switch_previous_group() override { calls.push_back("previous"); }
  std::vector<std::string> calls;
};

}  // namespace tessaron::testing

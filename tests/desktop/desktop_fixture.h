#pragma once
// Shared helpers for the desktop rules' tests: predictable group ids and a
// small desktop of known applications.

#include <chrono>
#include <string>

#include "desktop/grouping.h"
#include "desktop/window_tracker.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron::testing {

// Group ids 1, 2, 3, ... in creation order.
class SequentialIds {
 public:
  GroupIdSource source() {
    return [this] { return id(++issued_); };
  }
  static GroupId id(std::uint8_t n) {
    std::array<std::uint8_t, 16> bytes{};
    bytes[15] = n;
    return GroupId::from_random_bytes(bytes);
  }
  int issued() const { return issued_; }

 private:
  std::uint8_t issued_ = 0;
};

// Two monitors side by side, the second larger, for the drag's tests.
inline constexpr Rect kPrimary{0, 0, 1920, 1080};
inline constexpr Rect kSecond{1920, 0, 2560, 1440};

// A fixed starting instant for the injected clock.
inline MonotonicInstant t0() { return MonotonicInstant{} + std::chrono::hours(1); }

inline WindowInfo info(std::string title, std::string process, WindowHandle hwnd, ProcessId pid = 1) {
  return WindowInfo{std::move(title), std::move(process), hwnd, pid};
}

}  // namespace tessaron::testing

#pragma once
// Monotonic time, read through one interface by the worker, the toolkit's
// hosts and the shelf (which reads its host's), so that every test can hand in
// a clock it moves itself.

#include <chrono>

namespace tessaron {

using MonotonicInstant = std::chrono::steady_clock::time_point;

class Clock {
 public:
  Clock() = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;
  virtual ~Clock() = default;

  virtual MonotonicInstant now() const = 0;
};

// The system's steady clock.
class SteadyClock final : public Clock {
 public:
  MonotonicInstant now() const override { return std::chrono::steady_clock::now(); }
};

// One steady clock for readers that are handed no other; it holds no state.
inline const Clock& system_steady_clock() {
  static const SteadyClock clock;
  return clock;
}

}  // namespace tessaron

#pragma once
// Monotonic time, read through one interface by the worker and the toolkit's
// hosts, so that every test can hand in a clock it moves itself. The shelf
// reads none: the messages that need the time carry its host's.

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

}  // namespace tessaron

#pragma once
// Time for the worker: core's monotonic clock plus the pause between polls,
// so tests can run any number of polls without waiting.

#include <chrono>

#include "core/clock.h"

namespace tessaron {

class WorkerClock : public Clock {
 public:
  virtual void sleep_for(std::chrono::milliseconds duration) = 0;
};

class SteadyWorkerClock final : public WorkerClock {
 public:
  MonotonicInstant now() const override { return std::chrono::steady_clock::now(); }
  void sleep_for(std::chrono::milliseconds duration) override;
};

// A clock that moves only when told to, or when slept on.
class ManualWorkerClock final : public WorkerClock {
 public:
  MonotonicInstant now() const override { return now_; }
  void sleep_for(std::chrono::milliseconds duration) override {
    now_ += duration;
    slept_ += duration;
  }
  void advance(std::chrono::milliseconds duration) { now_ += duration; }
  std::chrono::milliseconds slept() const { return slept_; }

 private:
  MonotonicInstant now_ = MonotonicInstant{} + std::chrono::hours(1);
  std::chrono::milliseconds slept_{0};
};

}  // namespace tessaron

#pragma once
// Time for the worker: the monotonic clock and its pauses, so tests can run
// any number of polls without waiting.

#include <chrono>

#include "core/model.h"

namespace tessaron {

class WorkerClock {
 public:
  WorkerClock() = default;
  WorkerClock(const WorkerClock&) = delete;
  WorkerClock& operator=(const WorkerClock&) = delete;
  virtual ~WorkerClock() = default;

  virtual MonotonicInstant now() = 0;
  virtual void sleep_for(std::chrono::milliseconds duration) = 0;
};

class SteadyWorkerClock final : public WorkerClock {
 public:
  MonotonicInstant now() override { return std::chrono::steady_clock::now(); }
  void sleep_for(std::chrono::milliseconds duration) override;
};

// A clock that moves only when told to, or when slept on.
class ManualWorkerClock final : public WorkerClock {
 public:
  MonotonicInstant now() override { return now_; }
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

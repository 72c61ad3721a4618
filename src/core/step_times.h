#pragma once
// Time spent in named steps, summed over their calls: where an idle poll's CPU
// goes. Whoever wants a profile owns one and lends it to the code it watches;
// code given none measures nothing and reads no clock.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/os.h"

namespace tessaron {

struct StepTime {
  std::string step;
  std::uint64_t calls = 0;
  std::chrono::nanoseconds total{0};  // wall time, waits included
  std::chrono::nanoseconds cpu{0};    // the thread's processor time
};

class StepTimes {
 public:
  void add(std::string_view step, std::chrono::nanoseconds elapsed, std::chrono::nanoseconds cpu = {});
  // In the order each step was first seen.
  const std::vector<StepTime>& steps() const { return steps_; }
  const StepTime* find(std::string_view step) const;

 private:
  std::vector<StepTime> steps_;
};

// Adds the time between its construction and its end to `times` under `step`.
class TimedStep {
 public:
  using Clock = std::chrono::steady_clock;

  TimedStep(StepTimes* times, std::string_view step) : times_(times), step_(step) {
    if (!times_) return;
    start_ = Clock::now();
    start_cpu_ = thread_cpu_time();
  }
  ~TimedStep() {
    if (times_) times_->add(step_, Clock::now() - start_, thread_cpu_time() - start_cpu_);
  }
  TimedStep(const TimedStep&) = delete;
  TimedStep& operator=(const TimedStep&) = delete;

 private:
  StepTimes* times_;
  std::string_view step_;
  Clock::time_point start_{};
  std::chrono::nanoseconds start_cpu_{0};
};

}  // namespace tessaron

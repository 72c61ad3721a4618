#pragma once
// Time spent in named steps, summed over their calls: where an idle poll's CPU
// goes. Whoever wants a profile owns one and lends it to the code it watches;
// code given none measures nothing and reads no clock.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

struct StepTime {
  std::string step;
  std::uint64_t calls = 0;
  std::chrono::nanoseconds total{0};
};

class StepTimes {
 public:
  void add(std::string_view step, std::chrono::nanoseconds elapsed);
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
    if (times_) start_ = Clock::now();
  }
  ~TimedStep() {
    if (times_) times_->add(step_, Clock::now() - start_);
  }
  TimedStep(const TimedStep&) = delete;
  TimedStep& operator=(const TimedStep&) = delete;

 private:
  StepTimes* times_;
  std::string_view step_;
  Clock::time_point start_{};
};

}  // namespace tessaron

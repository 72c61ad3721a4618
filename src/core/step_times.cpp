#include "core/step_times.h"

#include <algorithm>

namespace tessaron {

void StepTimes::add(std::string_view step, std::chrono::nanoseconds elapsed, std::chrono::nanoseconds cpu) {
  // A profile has a dozen or two steps: a linear search beats hashing the name.
  const auto found = std::ranges::find(steps_, step, &StepTime::step);
  StepTime& entry = found != steps_.end() ? *found : steps_.emplace_back(StepTime{std::string(step), 0, {}, {}});
  ++entry.calls;
  entry.total += elapsed;
  entry.cpu += cpu;
}

const StepTime* StepTimes::find(std::string_view step) const {
  const auto found = std::ranges::find(steps_, step, &StepTime::step);
  return found != steps_.end() ? &*found : nullptr;
}

}  // namespace tessaron

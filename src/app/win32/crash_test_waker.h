#pragma once
// The crash test's failure in the worker's loop: the worker's waker, which
// once the test's delay has passed faults (or throws) at the worker's next
// wait, from inside the loop.

#include <chrono>
#include <functional>
#include <vector>

#include "core/clock.h"
#include "crash/crash_test.h"
#include "platform/worker_waker.h"

namespace tessaron {

class CrashTestWaker final : public WorkerWaker {
 public:
  CrashTestWaker(WorkerWaker& waker, crash::CrashTest test);

  std::function<void()> ring_function() override { return waker_.ring_function(); }
  Wake wait(std::chrono::milliseconds timeout) override;
  std::vector<DesktopEvent> take_window_events() override { return waker_.take_window_events(); }

 private:
  WorkerWaker& waker_;
  crash::CrashTest test_;
  SteadyClock clock_;
  MonotonicInstant due_;
};

}  // namespace tessaron

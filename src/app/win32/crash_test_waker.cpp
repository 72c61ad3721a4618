#include "app/win32/crash_test_waker.h"

#include <algorithm>

#include "crash/win32/crash_handler.h"

namespace tessaron {

CrashTestWaker::CrashTestWaker(WorkerWaker& waker, crash::CrashTest test)
    : waker_(waker), test_(test), due_(clock_.now() + test.delay) {}

Wake CrashTestWaker::wait(std::chrono::milliseconds timeout) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(due_ - clock_.now());
  if (left <= std::chrono::milliseconds::zero()) {
    if (test_.kind == crash::CrashTestKind::Terminate) crash::throw_on_purpose();
    crash::fault_on_purpose();
  }
  // Ends in time for the failure, whatever the worker waits for.
  return waker_.wait(std::min(timeout, left));
}

}  // namespace tessaron

#pragma once
// Which windows a capture pass captures: only those whose picture someone may
// see and that may have changed since it was taken. A window the compositor
// paints live needs none; on Windows with working thumbnails that is nearly
// every window, and under Wine it leaves one capture per changed window.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/clock.h"
#include "core/geometry.h"
#include "core/records.h"

namespace tessaron {

// What the worker saw when it last tried to capture a window, whether or not
// that gave a picture.
struct CaptureAttempt {
  std::string title;
  std::int32_t width = 0;
  std::int32_t height = 0;
  MonotonicInstant at{};

  friend bool operator==(const CaptureAttempt&, const CaptureAttempt&) = default;
};

using CaptureAttempts = std::unordered_map<WindowHandle, CaptureAttempt>;

// One window of the groups as a pass finds it. The worker asks the system for
// the rectangle only of windows that are neither live nor minimised.
struct CaptureCandidate {
  WindowHandle window = 0;
  std::string title;
  bool live = false;
  bool minimised = false;
  std::optional<Rect> rect{};
};

// The candidates that need a capture, in order: neither live nor minimised (a
// minimised window keeps the picture it had), and never tried, retitled,
// resized, or last tried at least `refresh` ago. A window whose last try gave
// no picture (covered, too small, hung) waits for the refresh like the rest,
// so one that cannot be captured is not asked again every poll.
std::vector<WindowHandle> windows_needing_capture(std::span<const CaptureCandidate> candidates,
                                                  const CaptureAttempts& attempts, MonotonicInstant now,
                                                  std::chrono::milliseconds refresh);

// The attempt a pass records for a candidate it tried.
CaptureAttempt attempt_of(const CaptureCandidate& candidate, MonotonicInstant now);

}  // namespace tessaron

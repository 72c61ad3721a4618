#pragma once
// The worker's still pictures of the groups' windows: which windows need one
// at a poll, the pass that takes them, and the cache the snapshots share.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/clock.h"
#include "core/step_times.h"
#include "desktop/window_capture.h"
#include "desktop/window_tracker.h"
#include "platform/desktop_platform.h"
#include "worker/capture_choice.h"

namespace tessaron {

class WindowPictures {
 public:
  // Pictures `width` pixels wide.
  explicit WindowPictures(std::uint32_t width) : width_(width) {}

  // No pictures and no tries: the next poll needs every window's picture.
  void clear();
  // The groups' windows as the poll's listing found them, whether the
  // compositor paints them live (`live` is sorted), and the rectangle of the rest.
  std::vector<CaptureCandidate> candidates(WindowSystem& windows, const WindowTracker& tracker,
                                           std::span<const WindowHandle> live, StepTimes* profile) const;
  // Those of the candidates that need a picture now.
  std::vector<WindowHandle> due(std::span<const CaptureCandidate> candidates, MonotonicInstant now,
                                std::chrono::milliseconds refresh) const {
    return windows_needing_capture(candidates, attempts_, now, refresh);
  }
  // One capture pass over `due` (possibly none), with the screen standing in
  // for windows that paint nothing; remembers each try, forgets windows the
  // tracker no longer holds, and writes the "[capture]" line.
  void take(DesktopPlatform desktop, const WindowTracker& tracker, std::span<const CaptureCandidate> candidates,
            std::span<const WindowHandle> due, MonotonicInstant now, std::optional<WindowHandle> shelf,
            StepTimes* profile);

  // The latest successful picture of each window.
  const CaptureCache& cache() const { return captures_; }

 private:
  std::uint32_t width_;
  CaptureCache captures_;
  CaptureAttempts attempts_;
};

// A picture with more than 100 non-zero bytes: a capture that painted something
// (counted by the "[capture]" line's with_pixels).
bool has_pixels(const RgbaImage& image);

}  // namespace tessaron

#include "worker/window_pictures.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/log.h"

namespace tessaron {

bool has_pixels(const RgbaImage& image) {
  const auto pixels = image.pixels();
  const auto length = std::min<std::uint64_t>(pixels.size(), std::uint64_t{image.width()} * image.height() * 4);
  std::size_t non_zero = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (pixels[i] != 0 && ++non_zero > 100) return true;
  }
  return false;
}

void WindowPictures::clear() {
  captures_.clear();
  attempts_.clear();
}

std::vector<CaptureCandidate> WindowPictures::candidates(WindowSystem& windows, const WindowTracker& tracker,
                                                         std::span<const WindowHandle> live, StepTimes* profile) const {
  const TimedStep step(profile, "capture choice");
  std::vector<CaptureCandidate> found;
  for (const auto& group : tracker.groups) {
    for (const auto& window : group.windows) {
      CaptureCandidate candidate{window.hwnd, window.title};
      candidate.live = std::binary_search(live.begin(), live.end(), window.hwnd);
      // A minimised window paints only a caption-sized strip far off-screen;
      // its last picture is the better one. The listing read it this poll.
      const auto listed = tracker.window_map.find(window.hwnd);
      candidate.minimised = listed != tracker.window_map.end() && listed->second.minimised;
      // Only a window that may need a picture is asked for its size.
      if (!candidate.live && !candidate.minimised) candidate.rect = windows.window_rect(window.hwnd);
      found.push_back(std::move(candidate));
    }
  }
  return found;
}

void WindowPictures::take(DesktopPlatform desktop, const WindowTracker& tracker,
                          std::span<const CaptureCandidate> candidates, std::span<const WindowHandle> due,
                          MonotonicInstant now, std::optional<WindowHandle> shelf, StepTimes* profile) {
  const TimedStep whole_pass(profile, "capture pass");
  for (const auto& candidate : candidates) {
    if (std::find(due.begin(), due.end(), candidate.window) != due.end()) {
      attempts_.insert_or_assign(candidate.window, attempt_of(candidate, now));
    }
  }
  auto pass = capture_windows(desktop.windows, desktop.capture, due, width_, profile, ScreenFallback{shelf});
  // A window that failed keeps its older picture, if any.
  const std::size_t captured = pass.pictures.size();
  const std::size_t failed = pass.failed;
  for (auto& [window, picture] : pass.pictures) {
    // A picture like the one before keeps the one before, so the shelf meets
    // the same shared pixels and neither scales nor draws anything again.
    const auto kept = captures_.find(window);
    if (kept != captures_.end() && kept->second == picture) continue;
    captures_.insert_or_assign(window, std::move(picture));
  }
  // Pictures of windows that are gone are never shown again; a reused handle
  // must not show the old window's picture, and the cache must not grow forever.
  std::erase_if(captures_, [&](const auto& entry) { return !tracker.window_map.contains(entry.first); });
  std::erase_if(attempts_, [&](const auto& entry) { return !tracker.window_map.contains(entry.first); });
  const auto with_pixels =
      std::count_if(captures_.begin(), captures_.end(), [](const auto& entry) { return has_pixels(entry.second); });
  log::info(log::kCore, fmt::format("[capture] captured={}, failed={}, cache={}, with_pixels={}", captured, failed,
                                    captures_.size(), with_pixels));
}

}  // namespace tessaron

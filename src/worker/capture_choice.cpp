/*
 * Picks the windows due for a capture by comparing each candidate with the attempt stored under
 * its handle. attempt_of builds the record a later pass compares with, so it has to be stored
 * after failed tries too, or the window is due again at once.
 */
#include "worker/capture_choice.h"

namespace tessaron {

std::vector<WindowHandle> windows_needing_capture(std::span<const CaptureCandidate> candidates,
                                                  const CaptureAttempts& attempts, MonotonicInstant now,
                                                  std::chrono::milliseconds refresh) {
  std::vector<WindowHandle> due;
  for (const auto& candidate : candidates) {
    if (candidate.live || candidate.minimised) continue;
    const auto last = attempts.find(candidate.window);
    if (last == attempts.end()) {
      due.push_back(candidate.window);
      continue;
    }
    const CaptureAttempt& seen = last->second;
    const bool retitled = seen.title != candidate.title;
    // A rectangle that cannot be read says nothing about the size.
    const bool resized =
        candidate.rect && (candidate.rect->width != seen.width || candidate.rect->height != seen.height);
    // With a refresh of 5 s, an attempt exactly 5 s old is already stale.
    const bool stale = now - seen.at >= refresh;
    if (retitled || resized || stale) due.push_back(candidate.window);
  }
  return due;
}

CaptureAttempt attempt_of(const CaptureCandidate& candidate, MonotonicInstant now) {
  // Without a rectangle the size stays 0x0, so the next pass that reads a real size finds the
  // window resized.
  CaptureAttempt attempt{candidate.title, 0, 0, now};
  if (candidate.rect) {
    attempt.width = candidate.rect->width;
    attempt.height = candidate.rect->height;
  }
  return attempt;
}

}  // namespace tessaron

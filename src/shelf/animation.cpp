#include "shelf/animation.h"

#include <algorithm>
#include <cmath>

namespace tessaron::shelf {
namespace {

// Seconds as a float, the way the durations are compared: whole seconds plus
// nanoseconds / 1e9.
float seconds(std::chrono::nanoseconds d) {
  if (d.count() <= 0) return 0;
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(d);
  const auto nanos = d - whole;
  return static_cast<float>(whole.count()) + static_cast<float>(nanos.count()) / 1e9f;
}

}  // namespace

float ease(std::uint8_t kind, float p) {
  const float q = 1 - p;
  switch (kind) {
    case 1: return 1 - q * q * q;
    case 2: return p * p * p;
    case 3: return 3 * p * p - 2 * p * p * p + 0.2f * (p - p * p);
    case 4: return (2.5f * p - 1.5f) * p * p;
    case 5: return 1 - q * q;
    case 6: {
      const float r = p - 1;
      return 1 + 2.70158f * r * r * r + 1.70158f * r * r;
    }
    default: return p;
  }
}

float progress(const ShelfAnimation& animation, MonotonicInstant now) {
  if (!animation.start) return 1;
  const float d = seconds(animation.duration);
  if (d <= 0) return 1;
  // A clock reading before the start counts as no time elapsed.
  const float elapsed = seconds(now - *animation.start);
  return std::min(elapsed / d, 1.0f);
}

bool is_finished(const ShelfAnimation& animation, MonotonicInstant now) { return progress(animation, now) >= 1; }

float value_now(const ShelfAnimation& animation, MonotonicInstant now) {
  const float p = progress(animation, now);
  if (p >= 1) return animation.to;
  return animation.from + (animation.to - animation.from) * ease(animation.easing, p);
}

void retire_finished(ShelfAnimation& x, ShelfAnimation& y, ShelfAnimation& width, ShelfAnimation& height,
                     MonotonicInstant now) {
  for (ShelfAnimation* a : {&x, &y, &width, &height}) {
    if (a->start && is_finished(*a, now)) a->start.reset();
  }
}

std::chrono::milliseconds animation_duration(float base_ms, float animation_speed) {
  // fmax ignores a NaN speed, so it counts as the slowest.
  const float ms = std::round(base_ms / std::fmax(animation_speed, 0.1f));
  if (!(ms > 0)) return std::chrono::milliseconds(0);
  return std::chrono::milliseconds(static_cast<std::int64_t>(ms));
}

}  // namespace tessaron::shelf

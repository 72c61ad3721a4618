#pragma once
// Animated window coordinates. The shelf runs four of them (left edge, top
// edge, width, height) and steps them on its 250 ms tick, moving or resizing
// the window to their current values.

#include <chrono>
#include <cstdint>
#include <optional>

#include "core/clock.h"

namespace tessaron::shelf {

// Easing curves by number: 0 linear, 1 cubic out, 2 cubic in, 3 the peek's
// (slight overshoot), 4 the hide's (dips below 0 first), 5 quadratic out (the
// re-dock after a snap), 6 back out.
inline constexpr std::uint8_t kEasePeek = 3;
inline constexpr std::uint8_t kEaseHide = 4;
inline constexpr std::uint8_t kEaseSnap = 5;

// e(p) for p in [0, 1]; unknown kinds are linear.
float ease(std::uint8_t kind, float p);

struct ShelfAnimation {
  std::optional<MonotonicInstant> start;  // none: idle
  std::chrono::nanoseconds duration{0};
  float from = 0;
  float to = 0;
  std::uint8_t easing = 0;

  static ShelfAnimation run(MonotonicInstant start, std::chrono::nanoseconds duration, float from, float to,
                            std::uint8_t easing) {
    return {start, duration, from, to, easing};
  }
  bool running() const { return start.has_value(); }

  friend bool operator==(const ShelfAnimation&, const ShelfAnimation&) = default;
};

// Elapsed over duration, capped at 1; 1 for a zero duration or an idle animation.
float progress(const ShelfAnimation& animation, MonotonicInstant now);
bool is_finished(const ShelfAnimation& animation, MonotonicInstant now);
// from + (to - from) * e(progress): exactly `to` once finished.
float value_now(const ShelfAnimation& animation, MonotonicInstant now);

// Makes every finished one of the shelf's four animations idle.
void retire_finished(ShelfAnimation& x, ShelfAnimation& y, ShelfAnimation& width, ShelfAnimation& height,
                     MonotonicInstant now);

// round(base / max(speed, 0.1)) milliseconds, halves away from zero; never negative.
std::chrono::milliseconds animation_duration(float base_ms, float animation_speed);

inline constexpr float kPeekBaseMs = 250;
inline constexpr float kHideBaseMs = 200;
inline constexpr float kSnapBaseMs = 300;
// Icon-only mode switched on or off.
inline constexpr float kIconOnlyBaseMs = 200;

}  // namespace tessaron::shelf

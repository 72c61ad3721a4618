/*
 * Answers the drag procedure's monitor query by nearest distance and keeps each zone window as a
 * record in a map. Creation hands out the handle under which later calls find the record, so it
 * has to come first. Failures of either kind are set up by the test beforehand.
 */
#include "platform/fake/drag_fake.h"

#include <cstdint>
#include <limits>

namespace tessaron {
namespace {

// Squared distance from a point to a rectangle; zero inside it.
std::int64_t distance_squared(Point p, Rect r) {
  const auto clamp_delta = [](std::int64_t v, std::int64_t low, std::int64_t high) -> std::int64_t {
    if (v < low) return low - v;
    // The right and bottom edges lie outside: for a monitor from x 0, 1920 wide, x 1919 gives 0
    // and x 1920 gives 1.
    if (v >= high) return v - high + 1;
    return 0;
  };
  const auto dx = clamp_delta(p.x, r.x, std::int64_t{r.x} + r.width);
  const auto dy = clamp_delta(p.y, r.y, std::int64_t{r.y} + r.height);
  return dx * dx + dy * dy;
}

}  // namespace

std::optional<DisplayMonitor> FakeDragDesktop::monitor_bounds_near(Point point) {
  if (fail_monitor_queries_ || monitors_.empty()) return std::nullopt;
  std::size_t nearest = 0;
  auto best = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < monitors_.size(); ++i) {
    const auto d = distance_squared(point, monitors_[i]);
    // Strictly less, so the earlier monitor wins a tie.
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  const Rect& found = monitors_[nearest];
  // Windows: the primary monitor's upper-left corner is the virtual screen's origin (0,0).
  return DisplayMonitor{found, nearest < dpis_.size() ? dpis_[nearest] : kBaseDpi, found.x == 0 && found.y == 0};
}

Result<WindowHandle> FakeDragDesktop::create_snap_zone(Rect bounds) {
  if (failing_creations_ > 0) {
    --failing_creations_;
    return Error{creation_error_};
  }
  const auto handle = next_zone_++;
  zones_[handle] = Zone{bounds, false, 0};
  return handle;
}

void FakeDragDesktop::show_snap_zone(WindowHandle zone, Rect bounds) {
  // at() throws for a handle that creation never returned.
  auto& z = zones_.at(zone);
  z.bounds = bounds;
  z.visible = true;
  ++z.times_shown;
}

void FakeDragDesktop::hide_snap_zone(WindowHandle zone) { zones_.at(zone).visible = false; }

}  // namespace tessaron

/*
 * Keeps the drag's settings in layout units and scales them at each reading, so a change of
 * monitor takes effect without refreshing stored values. The monitor and the waiting snap share
 * one mutex, and the snap sits in a single slot until it is taken.
 */
#include "desktop/drag_state.h"

#include <cmath>
#include <utility>

namespace tessaron {

DragSettings drag_settings(const AppConfig& config, DisplayMonitor monitor) {
  return {static_cast<std::int32_t>(config.snap_threshold),
          static_cast<std::int32_t>(config.snap_zone_thickness),
          static_cast<std::int32_t>(config.grab_handle_height),
          static_cast<std::int32_t>(config.shelf_width),
          config.icon_only_mode,
          monitor};
}

DragState::DragState(const DragSettings& settings)
    : snap_threshold_(settings.snap_threshold),
      zone_thickness_(settings.zone_thickness),
      grab_handle_height_(settings.grab_handle_height),
      shelf_width_(settings.shelf_width),
      icon_only_(settings.icon_only),
      current_monitor_(settings.monitor) {}

Rect DragState::current_monitor() const { return current_display().rect; }

DisplayMonitor DragState::current_display() const {
  const std::lock_guard lock(mutex_);
  return current_monitor_;
}

std::int32_t DragState::scaled(std::int32_t units) const {
  // lround takes halves away from zero: 25 units at a scale of 1.5 are 37.5 and become 38.
  return static_cast<std::int32_t>(std::lround(static_cast<float>(units) * scale_of_dpi(current_display().dpi)));
}

void DragState::set_current_monitor(DisplayMonitor monitor) {
  const std::lock_guard lock(mutex_);
  current_monitor_ = monitor;
}

void DragState::record_snap(const PendingSnap& snap) {
  const std::lock_guard lock(mutex_);
  pending_ = snap;
}

std::optional<PendingSnap> DragState::take_pending_snap() {
  const std::lock_guard lock(mutex_);
  // Reading and clearing happen under one lock, so a snap recorded by another thread cannot slip
  // in between and be wiped untaken.
  return std::exchange(pending_, std::nullopt);
}

}  // namespace tessaron

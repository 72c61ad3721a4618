#pragma once
// What the shelf's drag shares between threads. Start-up creates one from the
// configuration; the drag controller (user-interface thread) updates it, the
// shelf takes a finished snap from it on its tick and the worker reads whether
// a drag is in progress.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "config/app_config.h"
#include "core/geometry.h"
#include "core/records.h"
#include "platform/monitor_system.h"

namespace tessaron {

struct DragSettings {
  std::int32_t snap_threshold = 0;
  std::int32_t zone_thickness = 0;
  std::int32_t grab_handle_height = 0;
  std::int32_t shelf_width = 0;
  bool icon_only = false;
  // The monitor the shelf starts on: its full bounds and DPI.
  DisplayMonitor monitor;

  friend bool operator==(const DragSettings&, const DragSettings&) = default;
};

// The distances are the configuration's layout units; the state scales them
// to the pixels of the monitor the drag is on.
DragSettings drag_settings(const AppConfig& config, DisplayMonitor monitor);

// A finished snap: the new edge, the monitor it is on and the shelf's rectangle there.
struct PendingSnap {
  DockPosition dock = DockPosition::Left;
  Rect monitor;
  Rect shelf_rect;
  std::uint32_t dpi = kBaseDpi;  // the monitor's

  friend bool operator==(const PendingSnap&, const PendingSnap&) = default;
};

class DragState {
 public:
  explicit DragState(const DragSettings& settings);
  DragState(const DragState&) = delete;
  DragState& operator=(const DragState&) = delete;

  // In pixels of the monitor the drag refers to.
  std::int32_t snap_threshold() const { return scaled(snap_threshold_); }
  std::int32_t zone_thickness() const { return scaled(zone_thickness_); }
  std::int32_t grab_handle_height() const { return scaled(grab_handle_height_); }
  std::int32_t shelf_width() const { return scaled(shelf_width_); }

  // Follows the shelf's icon-only mode, which sets the thickness of a snapped shelf.
  bool icon_only() const { return icon_only_.load(); }
  void set_icon_only(bool icon_only) { icon_only_.store(icon_only); }

  // The full bounds of the monitor the drag refers to, and its DPI.
  Rect current_monitor() const;
  DisplayMonitor current_display() const;
  void set_current_monitor(DisplayMonitor monitor);

  // Read by the worker, which leaves the thumbnails alone while the shelf moves.
  bool dragging() const { return dragging_.load(); }
  void set_dragging(bool dragging) { dragging_.store(dragging); }

  // A later snap replaces one the shelf has not taken yet.
  void record_snap(const PendingSnap& snap);
  // The waiting snap, if any; taking it clears it.
  std::optional<PendingSnap> take_pending_snap();

 private:
  std::int32_t scaled(std::int32_t units) const;

  const std::int32_t snap_threshold_;
  const std::int32_t zone_thickness_;
  const std::int32_t grab_handle_height_;
  const std::int32_t shelf_width_;
  std::atomic<bool> icon_only_;
  std::atomic<bool> dragging_{false};
  mutable std::mutex mutex_;  // guards the two below; never held across a call out
  DisplayMonitor current_monitor_;
  std::optional<PendingSnap> pending_;
};

}  // namespace tessaron

#pragma once
// The drag module's process-wide state. The worker configures it once; the
// shelf window's drag procedure (on the user-interface thread) updates it; the
// shelf takes a finished snap from it on its tick.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "core/geometry.h"
#include "core/model.h"
#include "core/shared_cell.h"
#include "platform/drag_snap.h"

namespace tessaron {

class DragState {
 public:
  DragState() = default;
  DragState(const DragState&) = delete;
  DragState& operator=(const DragState&) = delete;

  void configure(std::int32_t snap_threshold, std::int32_t zone_thickness, std::int32_t grab_handle_height);
  std::int32_t snap_threshold() const { return snap_threshold_.load(std::memory_order_relaxed); }
  std::int32_t zone_thickness() const { return zone_thickness_.load(std::memory_order_relaxed); }
  std::int32_t grab_handle_height() const { return grab_handle_height_.load(std::memory_order_relaxed); }

  void set_shelf_width(std::int32_t width) { shelf_width_.store(width, std::memory_order_relaxed); }
  std::int32_t shelf_width() const { return shelf_width_.load(std::memory_order_relaxed); }
  void set_icon_only(bool icon_only) { icon_only_.store(icon_only, std::memory_order_relaxed); }
  bool icon_only() const { return icon_only_.load(std::memory_order_relaxed); }

  // The full bounds of the monitor the drag refers to.
  Rect current_monitor() const { return current_monitor_.load().value_or(Rect{}); }
  void set_current_monitor(Rect monitor) { current_monitor_.store(monitor); }

  // The shelf window's own procedure, which every message not consumed here reaches.
  std::intptr_t previous_procedure() const { return previous_procedure_.load(); }
  void set_previous_procedure(std::intptr_t procedure) { previous_procedure_.store(procedure); }

  bool dragging() const { return dragging_.load(); }
  void set_dragging(bool dragging) { dragging_.store(dragging); }

  // The left, right and top zone windows; 0 where creation failed. Touched on the UI thread only.
  bool zones_created() const { return zones_created_; }
  std::array<WindowHandle, 3> zones() const { return zones_.load().value_or(std::array<WindowHandle, 3>{}); }
  void set_zones(const std::array<WindowHandle, 3>& zones);

  // A finished snap waiting for the shelf.
  void record_snap(SnapEdge edge, Rect monitor, Rect shelf_rect);
  std::uint8_t take_pending_dock() { return pending_dock_.exchange(0); }
  std::optional<Rect> take_pending_monitor();
  std::optional<Rect> take_pending_snap_rect();

 private:
  std::atomic<std::int32_t> snap_threshold_{0};
  std::atomic<std::int32_t> zone_thickness_{0};
  std::atomic<std::int32_t> grab_handle_height_{0};
  std::atomic<std::int32_t> shelf_width_{0};
  std::atomic<bool> icon_only_{false};
  SharedCell<Rect> current_monitor_;
  std::atomic<std::intptr_t> previous_procedure_{0};
  std::atomic<bool> dragging_{false};
  bool zones_created_ = false;
  SharedCell<std::array<WindowHandle, 3>> zones_;
  std::atomic<std::uint8_t> pending_dock_{0};
  SharedCell<std::optional<Rect>> pending_monitor_;
  SharedCell<std::optional<Rect>> pending_snap_rect_;
};

// The one drag state of the process.
DragState& drag_state();

// Worker thread, once, before the drag procedure is installed.
void configure_drag(std::int32_t snap_threshold, std::int32_t zone_thickness, std::int32_t grab_handle_height);
// Read by the worker, which leaves the thumbnails alone while the shelf moves.
bool is_dragging();

// User-interface thread.
void set_snap_icon_only(bool icon_only);
// The pending dock code (0 none, 1 left, 2 right, 3 top), cleared by taking it.
std::uint8_t take_pending_dock();
std::optional<Rect> take_pending_monitor();
std::optional<Rect> take_pending_snap_rect();

}  // namespace tessaron

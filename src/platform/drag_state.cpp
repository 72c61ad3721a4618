/*
 * Holds the settings of a drag and its finished snap, which passes from the thread that records it
 * to the one that takes it. record_snap fills three pending slots, and each take function empties
 * its own. The free functions forward to the one DragState of the process.
 */
#include "platform/drag_state.h"

#include <utility>

namespace tessaron {

void DragState::configure(std::int32_t snap_threshold, std::int32_t zone_thickness, std::int32_t grab_handle_height) {
  // Relaxed order is enough: each number stands alone and announces no other data.
  snap_threshold_.store(snap_threshold, std::memory_order_relaxed);
  zone_thickness_.store(zone_thickness, std::memory_order_relaxed);
  grab_handle_height_.store(grab_handle_height, std::memory_order_relaxed);
}

void DragState::set_zones(const std::array<WindowHandle, 3>& zones) {
  zones_.store(zones);
  // Set even when some handles are 0, so it means creation was tried.
  zones_created_ = true;
}

void DragState::record_snap(SnapEdge edge, Rect monitor, Rect shelf_rect) {
  pending_monitor_.store(monitor);
  pending_dock_.store(static_cast<std::uint8_t>(edge));
  pending_snap_rect_.store(shelf_rect);
}

std::optional<Rect> DragState::take_pending_monitor() {
  std::optional<Rect> taken;
  // Reads and clears in one modify call; a second take gets nothing until another snap is
  // recorded.
  pending_monitor_.modify([&](std::optional<Rect>& value) { taken = std::exchange(value, std::nullopt); });
  return taken;
}

std::optional<Rect> DragState::take_pending_snap_rect() {
  std::optional<Rect> taken;
  pending_snap_rect_.modify([&](std::optional<Rect>& value) { taken = std::exchange(value, std::nullopt); });
  return taken;
}

DragState& drag_state() {
  static DragState state;
  return state;
}

void configure_drag(std::int32_t snap_threshold, std::int32_t zone_thickness, std::int32_t grab_handle_height) {
  drag_state().configure(snap_threshold, zone_thickness, grab_handle_height);
}
bool is_dragging() { return drag_state().dragging(); }
void set_snap_icon_only(bool icon_only) { drag_state().set_icon_only(icon_only); }
std::uint8_t take_pending_dock() { return drag_state().take_pending_dock(); }
std::optional<Rect> take_pending_monitor() { return drag_state().take_pending_monitor(); }
std::optional<Rect> take_pending_snap_rect() { return drag_state().take_pending_snap_rect(); }

}  // namespace tessaron

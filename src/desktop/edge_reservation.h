#pragma once
// The shelf as one of the shell's bars: it asks for a strip along its edge,
// takes the strip the system grants beside the taskbar and the other bars,
// and gives it back. Maximised windows then keep beside the shelf instead of
// going under it. Under auto-hide the shelf reserves nothing: it registers
// as the edge's hiding bar where the edge has none, and otherwise not at all.

#include <cstdint>
#include <optional>

#include "core/geometry.h"
#include "core/records.h"
#include "platform/app_bar.h"

namespace tessaron {

// What the shelf asks for.
struct EdgeRequest {
  WindowHandle bar = 0;
  DockPosition edge = DockPosition::Left;
  Rect monitor;
  // The bar's depth from the edge in pixels: its width at a side, its height at the top.
  std::int32_t thickness = 0;
  bool auto_hide = false;
  friend bool operator==(const EdgeRequest&, const EdgeRequest&) = default;
};

// The strip wanted at the edge: the whole edge of the monitor, `thickness` deep.
Rect edge_strip(DockPosition edge, Rect monitor, std::int32_t thickness);

// Where the shelf docks once `granted` is its strip: the monitor less what
// the others hold, the granted strip's outer edge being the monitor's edge
// for the shelf's geometry.
Rect dock_area(DockPosition edge, Rect monitor, Rect granted);

class EdgeReservation {
 public:
  explicit EdgeReservation(AppBarHost& host) : host_(host) {}
  EdgeReservation(const EdgeReservation&) = delete;
  EdgeReservation& operator=(const EdgeReservation&) = delete;

  // Registers, negotiates and reserves, or registers as the hiding bar; the
  // area the shelf docks in. Asked again after every change of edge, monitor
  // or thickness, and whenever the shell says the bars moved.
  Rect take(const EdgeRequest& request);
  // Gives the strip back and unregisters (Quit, the end of the session, a
  // shelf put away, the setting turned off). Nothing when not registered.
  void release();

  bool registered() const { return bar_.has_value(); }

 private:
  bool registered_as(WindowHandle bar);

  AppBarHost& host_;
  std::optional<WindowHandle> bar_;
  // The edge it hides at, while registered as a hiding bar.
  std::optional<DockPosition> hiding_at_;
  Rect hiding_monitor_;
};

}  // namespace tessaron

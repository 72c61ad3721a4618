#pragma once
// The decisions of the shelf's drag procedure, one call per window message it
// handles. The Win32 procedure only translates messages into these calls.

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "core/geometry.h"
#include "core/result.h"
#include "desktop/drag_state.h"
#include "platform/drag_desktop.h"
#include "platform/drag_handler.h"

namespace tessaron {

// Remembers a snapped edge ("left", "right" or "top") in the configuration;
// an error is reported by the controller.
using PersistDockEdge = std::function<Status(std::string_view edge)>;

class DragController final : public DragHandler {
 public:
  DragController(DragState& state, DragDesktop& desktop, PersistDockEdge persist_edge);

  bool on_grab_strip(std::int32_t window_top, std::int32_t cursor_y) const override;
  void drag_started() override;
  // Lights the zone the shelf would land in.
  void drag_moved() override;
  // A drag that ended where it began changes nothing; any other snaps to the
  // zone under the cursor, or to the nearest edge when it is close enough.
  void drag_ended() override;

  // The left, right and top zone windows; 0 where creation failed.
  const std::array<WindowHandle, 3>& zones() const { return zones_; }

 private:
  void track_monitor();
  void create_zones();
  void show_zones();
  void hide_zones();
  // Lights `edge`'s zone alone, or none.
  void light_zone(std::optional<DockPosition> edge);

  DragState& state_;
  DragDesktop& desktop_;
  PersistDockEdge persist_edge_;
  // Created at the first drag and kept, hidden, between drags.
  bool zones_created_ = false;
  std::array<WindowHandle, 3> zones_{};
  // Where the button went down; none for an end without a start.
  std::optional<Point> pressed_;
  // The zone drawn brighter, if any.
  std::optional<DockPosition> lit_;
};

}  // namespace tessaron

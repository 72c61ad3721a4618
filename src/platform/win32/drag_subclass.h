#pragma once
// The shelf window's drag procedure: its top strip acts as a caption, so the
// system's move loop drags it, and the loop's start and end show the snap
// zones and decide the new edge (see platform/drag_controller.h).

#include <cstdint>

#include "core/geometry.h"
#include "core/model.h"

namespace tessaron {

// Replaces the shelf window's procedure with the drag procedure, remembering the
// old one for every message it does not consume. False when the window's
// procedure cannot be read or replaced. Call once, after `configure_drag`.
bool install_drag_subclass(WindowHandle shelf, Rect monitor, std::int32_t shelf_width, bool icon_only);

}  // namespace tessaron

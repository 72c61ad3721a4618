#pragma once
// The shelf window's drag procedure: its top strip acts as a caption, so the
// system's move loop drags the window, and the loop's start, moves and end go
// to a `DragHandler`. Install on the thread that owns the window.

#include "core/geometry.h"
#include "core/records.h"
#include "platform/drag_handler.h"

namespace tessaron {

// Subclasses `shelf` so that `handler` sees its hit tests and move loop; every
// message goes on to the window's own procedure. `handler` must stay alive
// until `remove_drag_procedure` or the window's end. Installing again only
// changes the handler. `monitor_for_log` only appears in the log line. False
// when the window cannot be subclassed.
bool install_drag_procedure(WindowHandle shelf, DragHandler& handler, Rect monitor_for_log);

// Takes the drag procedure off `shelf`; nothing happens when it is not there.
void remove_drag_procedure(WindowHandle shelf);

}  // namespace tessaron

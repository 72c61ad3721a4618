#pragma once
// Whether a full-screen window covers the shelf's monitor.

#include "core/geometry.h"
#include "platform/monitor_system.h"
#include "platform/window_system.h"

namespace tessaron {

// True when the foreground window's rectangle equals the full rectangle (not
// the work area) of its nearest monitor, and that monitor lies within
// `shelf_monitor` (the shelf's monitor, or the span of all of them): a
// full-screen window on another monitor leaves the shelf alone. Any failure
// gives false.
bool fullscreen_on(WindowSystem& windows, MonitorSystem& monitors, Rect shelf_monitor);

}  // namespace tessaron

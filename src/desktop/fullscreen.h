#pragma once
// Whether the foreground window covers its whole monitor.

#include "platform/monitor_system.h"
#include "platform/window_system.h"

namespace tessaron {

// True when there is a foreground window whose rectangle equals the full
// rectangle (not the work area) of its nearest monitor; any failure gives false.
bool foreground_is_fullscreen(WindowSystem& windows, MonitorSystem& monitors);

}  // namespace tessaron

#pragma once
// The active group follows the person: a window brought forward without the
// shelf (Alt+Tab, the taskbar, a click on it) makes its group the active one.

#include <optional>

#include "desktop/window_tracker.h"

namespace tessaron {

// Notes the foreground window as its group's last active one and makes that
// group active, clearing its unread flag; nothing is minimised or restored.
// A window a switch is minimising does not count: the system may still report
// it in front for a moment. Returns whether the active group changed.
bool follow_foreground(WindowTracker& tracker, std::optional<WindowHandle> foreground);

}  // namespace tessaron

#pragma once
// Showing one group at a time: switching minimises the active group's windows
// and brings the chosen group's windows back.

#include <cstddef>

#include "desktop/window_tracker.h"
#include "platform/activation_system.h"

namespace tessaron {

// Minimises the active group's windows, restores (or shows without activating)
// the requested group's windows, makes the id active even when no group has it,
// and clears the group's unread flag.
void switch_to_group(WindowTracker& tracker, WindowActivation& desktop, const GroupId& id);

// The group at zero-based position n, if there is one.
void switch_to_index(WindowTracker& tracker, WindowActivation& desktop, std::size_t n);

// The group after / before the active one, wrapping around; the first group
// when none is active or the active id names no group.
void switch_next_group(WindowTracker& tracker, WindowActivation& desktop);
void switch_previous_group(WindowTracker& tracker, WindowActivation& desktop);

// Restores the window if minimised, then brings it to the foreground.
void activate_window(WindowActivation& desktop, WindowHandle window);

}  // namespace tessaron

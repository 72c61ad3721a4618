#pragma once
// Showing one group at a time: switching minimises the active group's windows
// and brings the chosen group's windows back, its last active one in front.

#include <cstddef>
#include <optional>

#include "desktop/window_tracker.h"
#include "platform/activation_system.h"

namespace tessaron {

// Minimises the active group's windows without activating anything, restores
// the requested group's minimised windows and raises the others as they are
// (a maximised or snapped window stays so), then gives the group's last
// active window the foreground. Makes the id active even when no group has
// it, and clears the group's unread flag. Windows out of reach (run as
// administrator, or refused by the system) are left where they are. The caller
// must hold the right to the foreground: its thread took the hotkey, or the
// shelf is in front.
void switch_to_group(WindowTracker& tracker, WindowActivation& desktop, const GroupId& id);

// The group at zero-based position n, if there is one.
void switch_to_index(WindowTracker& tracker, WindowActivation& desktop, std::size_t n);

// The group after / before the active one, wrapping around; the first group
// when none is active or the active id names no group.
void switch_next_group(WindowTracker& tracker, WindowActivation& desktop);
void switch_previous_group(WindowTracker& tracker, WindowActivation& desktop);

// What the first poll after a switch makes of the foreground window: when
// another window the switch restored took it since (its restore's activation
// ran after the switch gave the foreground away), the foreground goes back to
// the window the switch chose. Returns the window in front after that.
std::optional<WindowHandle> settle_switch(WindowTracker& tracker, WindowActivation& desktop,
                                          std::optional<WindowHandle> foreground);

// The window of the group a switch gives the foreground: the one last seen
// in front while it is still in the group, else the group's first; windows
// out of reach are passed over.
std::optional<WindowHandle> last_active_window(const WindowTracker& tracker, const TrackedGroup& group);

// Restores the window if minimised, then brings it to the foreground.
void activate_window(WindowActivation& desktop, WindowHandle window);

}  // namespace tessaron

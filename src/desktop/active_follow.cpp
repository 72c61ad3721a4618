/*
 * Looks up which tracked group holds the foreground window and writes the result back into the
 * tracker.
 */
#include "desktop/active_follow.h"

#include <algorithm>

namespace tessaron {

bool follow_foreground(WindowTracker& tracker, std::optional<WindowHandle> foreground) {
  if (!foreground || tracker.minimise_requested.contains(*foreground)) return false;
  const auto group = std::ranges::find_if(tracker.groups, [&](const TrackedGroup& g) {
    return std::ranges::find(g.windows, *foreground, &WindowInfo::hwnd) != g.windows.end();
  });
  if (group == tracker.groups.end()) return false;
  // Recorded before the early return below, so switching between two windows of the active group
  // is still remembered.
  tracker.last_active.insert_or_assign(group->id, *foreground);
  if (tracker.active_group == group->id) return false;
  tracker.active_group = group->id;
  tracker.unread.insert_or_assign(group->id, false);
  return true;
}

}  // namespace tessaron

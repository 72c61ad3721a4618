#pragma once
// Which group each window joins, when groups come and go, and the snapshot of
// the groups that the shelf draws.

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "config/persisted_group.h"
#include "core/records.h"
#include "desktop/icon_cache.h"
#include "desktop/window_capture.h"
#include "desktop/window_listing.h"
#include "desktop/window_tracker.h"
#include "platform/process_system.h"

namespace tessaron {

// Where new groups get their ids; random in the program, predictable in tests.
using GroupIdSource = std::function<GroupId()>;

// One group per persisted group, in file order, with the stored process names.
void seed_groups(WindowTracker& tracker, std::span<const PersistedGroup> persisted,
                 const GroupIdSource& new_id = GroupId::random);

// Files every listed window into groups (in ascending handle order, so a start
// is reproducible), then makes the first group active if none is.
void assign_initial_windows(WindowTracker& tracker, const GroupIdSource& new_id = GroupId::random);

// Files the window into the first group listing its executable (ASCII
// case-insensitive), or into a new group named after it; returns the group's position.
std::size_t add_window(WindowTracker& tracker, const WindowInfo& window, const GroupIdSource& new_id = GroupId::random);

// Applies the changes in order; true when there were any.
bool apply_changes(WindowTracker& tracker, std::span<const WindowChange> changes,
                   const GroupIdSource& new_id = GroupId::random);

// Looks up the icon of each group the cache has not looked up yet, by the
// group's first process name, from its first window's executable (or, without
// a window, as the cache searches); true when one was found.
bool look_up_icons(const WindowTracker& tracker, IconCache& icons, ProcessSystem& processes);

// The groups as the shelf sees them, with the icons the cache holds already.
// Pictures and icons are shared with the caches, not copied.
GroupsSnapshot build_snapshot(const WindowTracker& tracker, const IconCache& icons, const CaptureCache& captures,
                              MonotonicInstant now);

// The groups as groups.json keeps them: names and executables, in shelf order.
std::vector<PersistedGroup> persisted_groups(const WindowTracker& tracker);

// The text shown for a group: its name, its only process name, or "N apps".
std::string group_label(const TrackedGroup& group);

}  // namespace tessaron

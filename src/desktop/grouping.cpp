/*
 * Keeps the tracker's group list in step with the open windows, and turns it into what the shelf
 * draws and what is stored. Persisted groups have to be seeded before the first windows are filed,
 * or those windows would open groups of their own. After that, apply_changes passes each change to
 * add_window, remove_window or retitle_window. build_snapshot reads the tracker and takes icons
 * from the cache alone, which look_up_icons fills.
 */
#include "desktop/grouping.h"

#include <algorithm>
#include <limits>

#include "core/ascii.h"
#include "desktop/process_identity.h"

namespace tessaron {
namespace {

// A group claims windows by its process_names, not by the windows it holds, so a seeded group
// without windows still attracts its executables. If two groups list the same one, the earlier
// wins.
std::optional<std::size_t> group_for_process(const WindowTracker& tracker, const std::string& process_name) {
  for (std::size_t i = 0; i < tracker.groups.size(); ++i) {
    const auto& names = tracker.groups[i].process_names;
    if (std::ranges::any_of(names, [&](const std::string& name) { return ascii_iequals(name, process_name); })) {
      return i;
    }
  }
  return std::nullopt;
}

bool is_active(const WindowTracker& tracker, const GroupId& id) {
  return tracker.active_group && *tracker.active_group == id;
}

void remove_window(WindowTracker& tracker, WindowHandle hwnd) {
  for (auto& group : tracker.groups) std::erase_if(group.windows, [&](const auto& w) { return w.hwnd == hwnd; });
  // Empty groups go only here, so an empty persisted group stays until the first close.
  std::erase_if(tracker.groups, [&](const auto& g) { return g.windows.empty() && !is_active(tracker, g.id); });
}

void retitle_window(WindowTracker& tracker, WindowHandle hwnd, const std::string& title) {
  for (auto& group : tracker.groups) {
    bool took_it = false;
    for (auto& window : group.windows) {
      if (window.hwnd != hwnd) continue;
      window.title = title;
      took_it = true;
    }
    // A change in the group the user is looking at is not news.
    if (took_it && !is_active(tracker, group.id)) tracker.unread.insert_or_assign(group.id, true);
  }
}

// Seconds since the latest change among the group's windows: changes 90 and 40 seconds ago give
// 40. The largest 64-bit value means that no window has a recorded change.
std::uint64_t activity_age(const WindowTracker& tracker, const TrackedGroup& group, MonotonicInstant now) {
  auto youngest = std::numeric_limits<std::uint64_t>::max();
  for (const auto& window : group.windows) {
    const auto changed = tracker.change_times.find(window.hwnd);
    if (changed == tracker.change_times.end()) continue;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - changed->second).count();
    // A change time later than `now` gives a negative count. It is raised to 0 before the cast,
    // which would otherwise turn -1 into an enormous age.
    youngest = std::min(youngest, static_cast<std::uint64_t>(std::max<std::int64_t>(seconds, 0)));
  }
  return youngest;
}

// A group's icon is its first executable's.
std::string icon_name(const TrackedGroup& group) {
  return group.process_names.empty() ? std::string() : group.process_names.front();
}

}  // namespace

void seed_groups(WindowTracker& tracker, std::span<const PersistedGroup> persisted, const GroupIdSource& new_id) {
  for (const auto& stored : persisted) {
    // persisted_groups writes no id, so a stored group gets a new one each time it is seeded.
    auto group = TrackedGroup::named(stored.name, new_id());
    group.process_names = stored.process_names;
    tracker.groups.push_back(std::move(group));
  }
}

void assign_initial_windows(WindowTracker& tracker, const GroupIdSource& new_id) {
  // Pointers are enough because add_window changes the groups and leaves window_map alone, so the
  // entries stay put during the loop.
  std::vector<const WindowInfo*> windows;
  windows.reserve(tracker.window_map.size());
  for (const auto& [hwnd, info] : tracker.window_map) windows.push_back(&info);
  std::ranges::sort(windows, {}, &WindowInfo::hwnd);
  for (const auto* window : windows) add_window(tracker, *window, new_id);
  // This comes after the filing so that a start without persisted groups also has a group to
  // activate. The first group may be a seeded one without windows; being active then keeps it from
  // being swept out by remove_window.
  if (!tracker.active_group && !tracker.groups.empty()) tracker.active_group = tracker.groups.front().id;
}

std::size_t add_window(WindowTracker& tracker, const WindowInfo& window, const GroupIdSource& new_id) {
  if (const auto found = group_for_process(tracker, window.process_name)) {
    auto& members = tracker.groups[*found].windows;
    // A window reported twice keeps a single entry, with the title it was first stored with.
    if (std::ranges::none_of(members, [&](const auto& w) { return w.hwnd == window.hwnd; })) members.push_back(window);
    return *found;
  }
  auto group = TrackedGroup::named(window.process_name, new_id());
  group.windows.push_back(window);
  tracker.groups.push_back(std::move(group));
  return tracker.groups.size() - 1;
}

// Order matters: if a group's last window is removed and the same executable is then added, an
// inactive group is gone by then and a new one with a new id opens at the end. The result says
// that changes arrived, not that the groups differ.
bool apply_changes(WindowTracker& tracker, std::span<const WindowChange> changes, const GroupIdSource& new_id) {
  for (const auto& change : changes) {
    if (const auto* added = std::get_if<Added>(&change)) {
      add_window(tracker, added->window, new_id);
    } else if (const auto* removed = std::get_if<Removed>(&change)) {
      remove_window(tracker, removed->hwnd);
      // Windows reuses handles, so a request left behind could make a later switch restore an
      // unrelated new window.
      tracker.minimise_requested.erase(removed->hwnd);
    } else if (const auto* retitled = std::get_if<TitleChanged>(&change)) {
      retitle_window(tracker, retitled->hwnd, retitled->title);
    }
  }
  return !changes.empty();
}

std::vector<PersistedGroup> persisted_groups(const WindowTracker& tracker) {
  std::vector<PersistedGroup> groups;
  groups.reserve(tracker.groups.size());
  for (const auto& group : tracker.groups) groups.push_back({group.name, group.process_names});
  return groups;
}

// A group named Work shows its executable's name while it lists one, "3 apps" when it lists three,
// and "Work" when it lists none.
std::string group_label(const TrackedGroup& group) {
  if (group.process_names.empty()) return group.name;
  if (group.process_names.size() == 1) return group.process_names.front();
  return std::to_string(group.process_names.size()) + " apps";
}

bool look_up_icons(const WindowTracker& tracker, IconCache& icons, ProcessSystem& processes) {
  bool found = false;
  for (const auto& group : tracker.groups) {
    const std::string name = icon_name(group);
    if (icons.contains(name)) continue;
    // The window's own executable is the best source; without one the cache searches.
    std::optional<std::string> path;
    if (!group.windows.empty()) path = process_image_path(processes, group.windows.front().pid);
    // The lookup stands left of the || so that it still runs for later groups once an icon has
    // been found.
    found = icons.lookup(name, path).has_value() || found;
  }
  return found;
}

GroupsSnapshot build_snapshot(const WindowTracker& tracker, const IconCache& icons, const CaptureCache& captures,
                              MonotonicInstant now) {
  GroupsSnapshot snapshot;
  snapshot.reserve(tracker.groups.size());
  for (const auto& group : tracker.groups) {
    WindowGroup shown;
    shown.label = group_label(group);
    shown.name = group.name;
    shown.process_names = group.process_names;
    shown.id = group.id;
    shown.window_count = group.windows.size();
    shown.windows.reserve(group.windows.size());
    for (const auto& window : group.windows) {
      WindowEntry entry{window.title, std::nullopt,        window.hwnd,
                        false,        window.process_name, tracker.out_of_reach.contains(window.hwnd)};
      if (!captures.empty()) {
        // A shared reference to the cached picture, not a copy of its pixels.
        if (const auto picture = captures.find(window.hwnd); picture != captures.end())
          entry.thumbnail = picture->second;
      }
      shown.windows.push_back(std::move(entry));
    }
    shown.is_active = is_active(tracker, group.id);
    shown.icon = icons.cached(icon_name(group));
    shown.activity_age_secs = activity_age(tracker, group, now);
    const auto unread = tracker.unread.find(group.id);
    // A group without an entry counts as read; switch_to_group stores false and retitle_window
    // stores true.
    shown.has_unread = unread != tracker.unread.end() && unread->second;
    snapshot.push_back(std::move(shown));
  }
  return snapshot;
}

}  // namespace tessaron

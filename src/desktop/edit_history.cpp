/*
 * Takes a snapshot of how the groups are arranged and later puts it back around the windows open
 * by then. Restoring rebuilds the groups empty, files the current windows into them, sorts each
 * group, then settles the active group and last the unread flags, which depend on it. The history
 * is a bounded stack of such steps, with the newest at the back.
 */
#include "desktop/edit_history.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "core/ascii.h"

namespace tessaron {
namespace {

bool listed_anywhere(const WindowTracker& tracker, const std::string& process_name) {
  return std::ranges::any_of(tracker.groups, [&](const TrackedGroup& group) {
    return std::ranges::any_of(group.process_names,
                               [&](const std::string& name) { return ascii_iequals(name, process_name); });
  });
}

bool has_group(const WindowTracker& tracker, const GroupId& id) {
  return std::ranges::find(tracker.groups, id, &TrackedGroup::id) != tracker.groups.end();
}

bool has_arranged(const GroupArrangement& arrangement, const GroupId& id) {
  return std::ranges::find(arrangement.groups, id, &GroupArrangement::Group::id) != arrangement.groups.end();
}

}  // namespace

GroupArrangement arrangement_of(const WindowTracker& tracker) {
  GroupArrangement arrangement;
  arrangement.groups.reserve(tracker.groups.size());
  for (const auto& group : tracker.groups) {
    GroupArrangement::Group arranged{group.id, group.name, group.process_names, {}};
    for (const auto& window : group.windows) arranged.windows.push_back(window.hwnd);
    arrangement.groups.push_back(std::move(arranged));
    // Only existing entries are copied: a group with no entry stays distinct from one marked
    // false, and the restore compares the two as different.
    if (const auto it = tracker.unread.find(group.id); it != tracker.unread.end()) {
      arrangement.unread.emplace(group.id, it->second);
    }
  }
  arrangement.active = tracker.active_group;
  return arrangement;
}

void restore_arrangement(WindowTracker& tracker, const GroupArrangement& before, const GroupArrangement& after,
                         const GroupIdSource& new_id) {
  // Kept for the whole restore: its windows are filed again below, and its ids later tell which
  // groups existed just before the undo.
  const std::vector<TrackedGroup> current = std::move(tracker.groups);
  tracker.groups.clear();
  for (const auto& arranged : before.groups) {
    TrackedGroup group;
    group.id = arranged.id;
    group.name = arranged.name;
    group.process_names = arranged.process_names;
    // The arranged groups go in first and in order, so index i means the same group here and in
    // the snapshot when the windows are sorted.
    tracker.groups.push_back(std::move(group));
  }
  for (const auto& group : current) {
    for (const auto& window : group.windows) {
      // A program that opened since the edit keeps the group it was given.
      if (!listed_anywhere(tracker, window.process_name) && !has_group(tracker, group.id)) {
        // Recreated once, at the first window that needs it; for the group's later windows
        // has_group is already true.
        TrackedGroup kept;
        kept.id = group.id;
        kept.name = group.name;
        kept.process_names = group.process_names;
        tracker.groups.push_back(std::move(kept));
      }
      add_window(tracker, window, new_id);
    }
  }
  // Each arranged group's windows in their old order; windows new since the
  // edit after them, as they came.
  for (std::size_t i = 0; i < before.groups.size(); ++i) {
    const auto& order = before.groups[i].windows;
    const auto old_position = [&](const WindowInfo& window) {
      // A window missing from the old order gets the position past its end. With order A, B and
      // windows C, B, A the keys are 2, 1, 0, giving A, B, C.
      return static_cast<std::size_t>(std::ranges::find(order, window.hwnd) - order.begin());
    };
    std::ranges::stable_sort(tracker.groups[i].windows, {}, old_position);
  }

  if (tracker.active_group == after.active) tracker.active_group = before.active;

  const auto flag = [](const std::unordered_map<GroupId, bool>& flags, const GroupId& id) -> std::optional<bool> {
    const auto it = flags.find(id);
    if (it == flags.end()) return std::nullopt;
    return it->second;
  };
  std::unordered_set<GroupId> there_now;
  for (const auto& group : current) there_now.insert(group.id);
  std::unordered_map<GroupId, bool> unread;
  for (const auto& group : tracker.groups) {
    std::optional<bool> restored = flag(before.unread, group.id);
    if (there_now.contains(group.id)) {
      const auto now = flag(tracker.unread, group.id);
      // If a merge turned the flag from false to true and it is still true, false comes back; if
      // the group was read since, the present false stays.
      if (now != flag(after.unread, group.id) || !has_arranged(before, group.id)) restored = now;
    }
    if (!restored) continue;
    // The group in view is never left unread, whatever its restored flag says.
    unread.emplace(group.id, *restored && tracker.active_group != group.id);
  }
  tracker.unread = std::move(unread);
}

void EditHistory::record(UndoStep step) {
  steps_.push_back(std::move(step));
  while (steps_.size() > kDepth) steps_.pop_front();
}

std::optional<UndoStep> EditHistory::take_newest() {
  if (steps_.empty()) return std::nullopt;
  UndoStep newest = std::move(steps_.back());
  steps_.pop_back();
  return newest;
}

std::optional<std::string> EditHistory::newest_description() const {
  if (steps_.empty()) return std::nullopt;
  return steps_.back().description;
}

}  // namespace tessaron

#pragma once
// What undoing an edit of the groups puts back, and the last edits kept for
// it. The worker owns one history beside its tracker.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/group_id.h"
#include "desktop/grouping.h"
#include "desktop/window_tracker.h"

namespace tessaron {

// The groups as a person arranges them: ids, names, executables and order,
// the order of each group's windows, which group is active and which have
// news. Windows themselves are not part of it: they come and go between an
// edit and its undo, and are filed again.
struct GroupArrangement {
  struct Group {
    GroupId id;
    std::string name;
    std::vector<std::string> process_names;
    std::vector<WindowHandle> windows;
    friend bool operator==(const Group&, const Group&) = default;
  };
  std::vector<Group> groups;
  std::optional<GroupId> active;
  std::unordered_map<GroupId, bool> unread;

  friend bool operator==(const GroupArrangement&, const GroupArrangement&) = default;
};

GroupArrangement arrangement_of(const WindowTracker& tracker);

// Puts `before` back, with the ids it had, and files the windows open now
// into it by executable, each group's in their old order (new ones last). A
// group made since (for a program that opened meanwhile) keeps its id, name
// and windows after the arranged ones, while it has windows no arranged group
// takes. The active group and each unread flag go back to what they were
// before only while they are still what the edit left (`after`): a switch
// made since, or news since, stands.
void restore_arrangement(WindowTracker& tracker, const GroupArrangement& before, const GroupArrangement& after,
                         const GroupIdSource& new_id);

// One remembered edit: what it did, in its own words, and what it changed.
struct UndoStep {
  std::string description;
  GroupArrangement before;
  GroupArrangement after;
  // groups.json's bytes before the edit wrote it; nothing when there was no
  // file (or the groups are not written at all).
  std::optional<std::string> file_before;
};

// The newest edits, newest last; the oldest is forgotten past kDepth.
class EditHistory {
 public:
  static constexpr std::size_t kDepth = 20;

  void record(UndoStep step);
  // The newest step, taken out; nothing when none is left.
  std::optional<UndoStep> take_newest();
  // What an undo would take back now.
  std::optional<std::string> newest_description() const;

 private:
  std::deque<UndoStep> steps_;
};

}  // namespace tessaron

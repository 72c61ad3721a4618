#pragma once
// The edits a person makes to the groups on the shelf: merge two groups, move
// an executable to another group or out into one of its own, reorder, rename,
// dissolve. Every edit moves executables, never single windows: a window
// follows its executable (matched ASCII case-insensitively, as grouping files
// it). Rules on the tracker alone; the worker writes the file and keeps the
// history (desktop/edit_history.h).
//
// Each edit either changes the tracker and says what it did, in the words the
// log, the undo note and the shelf's menu use, or changes nothing at all and
// says why: then nothing is written and nothing is remembered for undo.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/group_id.h"
#include "core/messages.h"
#include "desktop/grouping.h"
#include "desktop/window_tracker.h"

namespace tessaron {

// An applied edit: "Moved notepad.exe to Work".
struct Edited {
  std::string description;
  friend bool operator==(const Edited&, const Edited&) = default;
};

// Why an edit changed nothing.
enum class Unchanged : std::uint8_t {
  NothingToDo,     // the groups already are as asked
  GroupGone,       // a group the edit names is no longer there
  ExecutableGone,  // the group no longer lists the executable
  NameRefused,     // the typed name is empty, too long or not text
};

using EditOutcome = std::variant<Edited, Unchanged>;

// For the log line of an edit that changed nothing.
std::string_view unchanged_reason(Unchanged why);

// The longest group name, in code points.
inline constexpr std::size_t kMaxGroupNameLength = 64;

// The name a typed text gives a group: control characters (C0, DEL, C1)
// removed, then white space trimmed from both ends. Nothing when that leaves
// no character or more than kMaxGroupNameLength, or the text is not UTF-8.
std::optional<std::string> clean_group_name(std::string_view typed);

// The target keeps its name, place and id and takes the dragged group's
// executables and windows after its own; the dragged group goes. A dragged
// active group hands its activity to the target.
EditOutcome merge_groups(WindowTracker& tracker, const GroupId& dragged, const GroupId& target);

// The executable and all its windows leave `from` for `to`, joining its list
// at the end. A group left without executables goes, handing its activity to `to`.
EditOutcome move_executable(WindowTracker& tracker, const GroupId& from, std::string_view process_name,
                            const GroupId& to);

// The executable and its windows become a new group at the end, named after it.
// A group that lists no other executable has nothing to give: no change.
EditOutcome split_out_executable(WindowTracker& tracker, const GroupId& from, std::string_view process_name,
                                 const GroupIdSource& new_id);

// The group moves to `to_index` (past the end: the last place); the numbered
// hotkeys follow, since they count places in the list.
EditOutcome reorder_group(WindowTracker& tracker, const GroupId& id, std::size_t to_index);
// One place toward the start (up) or the end (down).
EditOutcome nudge_group(WindowTracker& tracker, const GroupId& id, GroupStep step);

// The group takes the cleaned typed name. Names need not be unique; ids are.
EditOutcome rename_group(WindowTracker& tracker, const GroupId& id, std::string_view typed_name);

// Every executable of the group becomes a group of its own, named after it,
// in the dissolved group's place and order; the first of them takes over its
// activity. A group of one executable is left as it is.
EditOutcome dissolve_group(WindowTracker& tracker, const GroupId& id, const GroupIdSource& new_id);

// The edit the shelf sent, by the function above that makes it.
EditOutcome apply_group_edit(WindowTracker& tracker, const GroupEdit& edit, const GroupIdSource& new_id);

}  // namespace tessaron

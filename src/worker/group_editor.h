#pragma once
// The person's edits of the groups, on the worker thread: each applied to the
// tracker (desktop/group_edits.h), the last ones kept for undo, groups.json
// written at once, and a note for the tray's balloon when that write kept the
// person's own copy or failed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/groups_writer.h"
#include "core/messages.h"
#include "core/result.h"
#include "desktop/edit_history.h"
#include "desktop/grouping.h"
#include "desktop/tray_menu.h"
#include "desktop/window_tracker.h"

namespace tessaron {

// What an edit or an undo did, for the worker to pass on.
struct EditReport {
  // The groups changed: the shelf gets a snapshot at once.
  bool changed = false;
  // For the tray: the write kept a copy of the file, or failed (which wins).
  std::optional<TrayBalloon> balloon{};
};

// The balloons of the writes after an edit.
TrayBalloon kept_copy_balloon(std::string_view backup_note);
TrayBalloon failed_write_balloon(std::string_view error);

class GroupEditor {
 public:
  // None: the groups are kept in memory only, and Quit writes nothing.
  explicit GroupEditor(std::optional<GroupsWriter> file) : file_(std::move(file)) {}

  // Applies the edit; when it changed the groups, remembers what they were for
  // undo and writes the file. Logs "[groups] DESCRIPTION", or why nothing changed.
  EditReport apply(WindowTracker& tracker, const GroupEdit& edit, const GroupIdSource& new_id);
  // Takes back the newest remembered edit: the groups as they were, and the
  // file's bytes as they were before it. Logs "[groups] Undid: DESCRIPTION".
  EditReport undo(WindowTracker& tracker, const GroupIdSource& new_id);

  // What an undo would take back now.
  std::optional<std::string> undoable_edit() const { return history_.newest_description(); }
  // Edits and undos applied so far.
  std::uint64_t edit_count() const { return edit_count_; }

  // The save at Quit, through the same record of the file as the edits.
  Status save_at_quit(const WindowTracker& tracker);

 private:
  // Writes `bytes`, filling the report's balloon; the bytes the file held before.
  std::optional<std::string> write(std::string_view bytes, EditReport& report);
  // Writes the groups as the program lays them out.
  std::optional<std::string> write_groups(const WindowTracker& tracker, EditReport& report);

  std::optional<GroupsWriter> file_;
  EditHistory history_;
  std::uint64_t edit_count_ = 0;
};

}  // namespace tessaron

/*
 * Runs each edit and undo through the same path: change the tracker, log it, write groups.json,
 * and report what the tray should say. An edit also records the arrangements around it and the
 * bytes the file held, which is what a later undo puts back. Without a file the write steps do
 * nothing, and edits and undo work in memory alone.
 */
#include "worker/group_editor.h"

#include <utility>
#include <variant>

#include "config/problems.h"
#include "core/log.h"
#include "desktop/group_edits.h"

namespace tessaron {
namespace {

void fail(std::string_view error, EditReport& report) {
  log::error(log::kCore, "[groups] Failed to write groups.json", {{"e", error}});
  report.balloon = failed_write_balloon(error);
}

}  // namespace

TrayBalloon kept_copy_balloon(std::string_view backup_note) {
  return {"Tessaron kept a copy of groups.json",
          fit_balloon_text("", backup_note, ". groups.json now holds the groups as the shelf shows them.")};
}

TrayBalloon failed_write_balloon(std::string_view error) {
  return {"Tessaron could not save the groups",
          fit_balloon_text("Could not write groups.json: ", error,
                           ". The shelf keeps the edit; the next edit or Quit saves it again.")};
}

EditReport GroupEditor::apply(WindowTracker& tracker, const GroupEdit& edit, const GroupIdSource& new_id) {
  // Has to be taken before the edit, which changes the tracker in place.
  auto before = arrangement_of(tracker);
  const auto outcome = apply_group_edit(tracker, edit, new_id);
  if (const auto* unchanged = std::get_if<Unchanged>(&outcome)) {
    log::info(log::kCore, "[groups] Nothing changed: " + std::string(unchanged_reason(*unchanged)),
              {{"edit", edit_kind(edit)}});
    // An edit that changes nothing leaves the history, the count and the file alone, so undo still
    // reaches the last real edit.
    return {};
  }
  const std::string& description = std::get<Edited>(outcome).description;
  log::info(log::kCore, "[groups] " + description);
  EditReport report{.changed = true};
  // Written before the step is recorded, because the step carries the bytes this write replaced.
  auto file_before = write_groups(tracker, report);
  history_.record({description, std::move(before), arrangement_of(tracker), std::move(file_before)});
  ++edit_count_;
  return report;
}

EditReport GroupEditor::undo(WindowTracker& tracker, const GroupIdSource& new_id) {
  auto step = history_.take_newest();
  if (!step) {
    log::info(log::kCore, "[groups] Nothing to undo");
    return {};
  }
  restore_arrangement(tracker, step->before, step->after, new_id);
  log::info(log::kCore, "[groups] Undid: " + step->description);
  EditReport report{.changed = true};
  // The old bytes go back exactly as they were, not laid out anew, so the person's own formatting
  // returns with the groups.
  if (step->file_before) {
    write(*step->file_before, report);
  } else {
    // There was no file: the groups as they are again, in the program's own layout.
    write_groups(tracker, report);
  }
  ++edit_count_;
  return report;
}

Status GroupEditor::save_at_quit(const WindowTracker& tracker) {
  // With no file there is nothing that could fail, so this counts as success.
  if (!file_) return success();
  const auto saved = file_->save_at_quit(persisted_groups(tracker));
  if (!saved) return Error{saved.error()};
  return success();
}

std::optional<std::string> GroupEditor::write(std::string_view bytes, EditReport& report) {
  if (!file_) return std::nullopt;
  auto written = file_->write(bytes);
  // The order matters: a failure below overwrites this balloon, so the person hears of the failure
  // first.
  if (written.backup_note) report.balloon = kept_copy_balloon(*written.backup_note);
  if (written.error) {
    fail(*written.error, report);
  } else {
    log::info(log::kCore, "[groups] Saved groups.json");
  }
  // A member of a local is not moved implicitly on return, so without std::move the bytes would be
  // copied.
  return std::move(written.replaced);
}

std::optional<std::string> GroupEditor::write_groups(const WindowTracker& tracker, EditReport& report) {
  if (!file_) return std::nullopt;
  const auto bytes = groups_json(persisted_groups(tracker));
  if (!bytes) {
    // Groups that cannot be turned into JSON are reported like a failed write. The file is not
    // touched, and the step keeps no bytes, so its undo writes the restored groups in the
    // program's layout.
    fail(bytes.error(), report);
    return std::nullopt;
  }
  return write(*bytes, report);
}

}  // namespace tessaron

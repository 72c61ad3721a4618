#pragma once
// Editing the groups on the shelf: the card's menu, the rename field and the
// undo note (what drops mean is shelf/drops.h). The shelf only asks: every
// edit is a worker command, and the groups come back in the worker's next
// snapshot, which the worker sends at once.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/messages.h"
#include "shelf/messages.h"
#include "shelf/state.h"

namespace tessaron::shelf {

// One line of a card's menu: its text and what choosing it does (none: shown greyed).
struct CardMenuLine {
  std::string label;
  std::optional<ShelfMessage> action;
  friend bool operator==(const CardMenuLine&, const CardMenuLine&) = default;
};
// "Rename", "Take out NAME.exe" for each executable of a group that has
// several, "Dissolve group", "Move up", "Move down" and, when an edit can be
// taken back, "Undo " and its description. Empty when the group is gone.
std::vector<CardMenuLine> card_menu(const GroupsSnapshot& groups, const GroupId& id,
                                    const std::optional<std::string>& undoable_edit);

// The widget id of the rename field, which takes the focus when it opens.
inline constexpr const char* kRenameFieldId = "rename-group";
// How long the undo note stays after an edit.
inline constexpr std::chrono::seconds kUndoNoteShown{10};

// --- The update's part ------------------------------------------------------------
// A drop or a menu line: the edit goes to the worker, and the next snapshot
// that follows an edit shows the undo note.
ShelfTask request_edit(ShelfState& state, GroupEdit edit);
ShelfTask request_undo(ShelfState& state);
// The rename field opens on the card with the group's own name, all selected.
ShelfTask start_rename(ShelfState& state, const GroupId& id);
ShelfTask type_rename(ShelfState& state, std::string text);
// Enter: the typed name goes to the worker, which keeps the old one for an empty name.
ShelfTask submit_rename(ShelfState& state);
ShelfTask cancel_rename(ShelfState& state);
ShelfTask open_card_menu(const ShelfState& state, const GroupId& id);
// A snapshot's edit count and undo text, arrived at `at`: the note appears
// for an edit the shelf asked for; a rename whose group went closes.
void take_up_edits(ShelfState& state, const UpdateGroups& update, MonotonicInstant at);
// The tick's part: the note goes once its time is up at `now`.
void expire_undo_note(ShelfState& state, MonotonicInstant now);

}  // namespace tessaron::shelf

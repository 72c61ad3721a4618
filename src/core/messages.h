#pragma once
// The messages between the worker and the shelf: the shelf's requests and
// the messages of the shelf's inbox.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/group_id.h"
#include "core/overloaded.h"
#include "core/records.h"

namespace tessaron {

// Requests from the shelf and the settings window to the worker.
struct SwitchToGroup {
  GroupId id;
  friend bool operator==(const SwitchToGroup&, const SwitchToGroup&) = default;
};
struct ActivateWindow {
  WindowHandle hwnd = 0;
  friend bool operator==(const ActivateWindow&, const ActivateWindow&) = default;
};
// From the settings window: a hotkey row records (or has stopped). The worker
// gives up its own hotkeys meanwhile, so that a combination it holds reaches
// the window instead of switching groups.
struct HotkeyRecording {
  bool recording = false;
  friend bool operator==(const HotkeyRecording&, const HotkeyRecording&) = default;
};
// Edits of the groups from the shelf. Groups are named by id and executables
// by process name (matched ASCII case-insensitively); an edit whose group is
// gone, or whose executable that group no longer lists, changes nothing.
//
// A card dropped onto another: the target keeps its name and place and takes
// the dragged group's executables, after its own; the dragged group goes.
struct MergeGroups {
  GroupId dragged;
  GroupId target;
  friend bool operator==(const MergeGroups&, const MergeGroups&) = default;
};
// A window's row dropped onto another card: its executable moves there with all its windows.
struct MoveExecutable {
  GroupId from;
  std::string process_name;
  GroupId to;
  friend bool operator==(const MoveExecutable&, const MoveExecutable&) = default;
};
// A row dropped onto empty shelf space, or a card menu's "Take out NAME.exe":
// the executable becomes a group of its own at the end.
struct SplitOutExecutable {
  GroupId from;
  std::string process_name;
  friend bool operator==(const SplitOutExecutable&, const SplitOutExecutable&) = default;
};
// A card moved to a place in the list (from 0; past the end: the last place).
struct ReorderGroup {
  GroupId id;
  std::size_t to_index = 0;
  friend bool operator==(const ReorderGroup&, const ReorderGroup&) = default;
};
// A card menu's "Move up" or "Move down": one place toward the start or the end.
enum class GroupStep : std::uint8_t { Up, Down };
struct NudgeGroup {
  GroupId id;
  GroupStep step = GroupStep::Up;
  friend bool operator==(const NudgeGroup&, const NudgeGroup&) = default;
};
// The name as typed; the worker trims it and refuses what cannot be a name.
struct RenameGroup {
  GroupId id;
  std::string name;
  friend bool operator==(const RenameGroup&, const RenameGroup&) = default;
};
// A card menu's "Dissolve group": every executable becomes a group of its own.
struct DissolveGroup {
  GroupId id;
  friend bool operator==(const DissolveGroup&, const DissolveGroup&) = default;
};
using GroupEdit =
    std::variant<MergeGroups, MoveExecutable, SplitOutExecutable, ReorderGroup, NudgeGroup, RenameGroup, DissolveGroup>;
// How the log names the kind of an edit.
inline std::string_view edit_kind(const GroupEdit& edit) {
  return std::visit(Overloaded{
                        [](const MergeGroups&) { return "merge"; },
                        [](const MoveExecutable&) { return "move executable"; },
                        [](const SplitOutExecutable&) { return "take out executable"; },
                        [](const ReorderGroup&) { return "reorder"; },
                        [](const NudgeGroup&) { return "move up or down"; },
                        [](const RenameGroup&) { return "rename"; },
                        [](const DissolveGroup&) { return "dissolve"; },
                    },
                    edit);
}
// Takes back the newest edit still remembered.
struct UndoGroupEdit {
  friend bool operator==(const UndoGroupEdit&, const UndoGroupEdit&) = default;
};

// The compositor restarted: every live thumbnail it held is gone, so the
// worker registers them all again.
struct RegisterThumbnailsAgain {
  friend bool operator==(const RegisterThumbnailsAgain&, const RegisterThumbnailsAgain&) = default;
};

// The shelf stored slot rectangles that moved: the worker places the
// thumbnails now rather than at its next poll, so they follow the cards.
struct PlaceThumbnails {
  friend bool operator==(const PlaceThumbnails&, const PlaceThumbnails&) = default;
};

// The shell says a full-screen window opened or closed somewhere: the worker
// looks at the shelf's monitor now rather than at its next poll.
struct CheckFullScreen {
  friend bool operator==(const CheckFullScreen&, const CheckFullScreen&) = default;
};

using WorkerCommand = std::variant<SwitchToGroup, ActivateWindow, HotkeyRecording, GroupEdit, UndoGroupEdit,
                                   RegisterThumbnailsAgain, CheckFullScreen, PlaceThumbnails>;

// The messages the worker (and the shell, through the shelf window) sends to the shelf's inbox.
struct UpdateGroups {
  GroupsSnapshot groups;
  // What an undo would take back now ("Moved notepad.exe to Work"), for the
  // shelf's note and menu; nothing when no edit is remembered.
  std::optional<std::string> undoable_edit{};
  // Edits and undos applied since start: a snapshot whose count moved follows
  // one, even when its note reads as the last one did.
  std::uint64_t edit_count = 0;
  friend bool operator==(const UpdateGroups&, const UpdateGroups&) = default;
};
struct ToggleVisibility {
  friend bool operator==(const ToggleVisibility&, const ToggleVisibility&) = default;
};
struct OpenSettings {
  friend bool operator==(const OpenSettings&, const OpenSettings&) = default;
};
struct Peek {
  friend bool operator==(const Peek&, const Peek&) = default;
};
struct Hide {
  friend bool operator==(const Hide&, const Hide&) = default;
};
// Another start from the program's folder asked for the shelf: shown as the
// tray's Toggle Shelf shows a hidden one, slid in when auto-hide has slid it
// out; a shelf in view stays as it is.
struct ShowShelf {
  friend bool operator==(const ShowShelf&, const ShowShelf&) = default;
};
// The monitors are not what the last poll found (a resolution changed, a
// monitor came or went): the shelf reads them and docks again.
struct MonitorsChanged {
  friend bool operator==(const MonitorsChanged&, const MonitorsChanged&) = default;
};
// A window came to fill the shelf's monitor, or the one that did left: the
// shelf gets out of its way and comes back as it was before.
struct FullScreenChanged {
  bool covering = false;
  friend bool operator==(const FullScreenChanged&, const FullScreenChanged&) = default;
};
// The shell's bars moved (the taskbar was dragged to another edge, a bar came
// or went): the shelf asks for its strip again.
struct BarsMoved {
  friend bool operator==(const BarsMoved&, const BarsMoved&) = default;
};
using InboxMessage = std::variant<UpdateGroups, ToggleVisibility, OpenSettings, Peek, Hide, ShowShelf, MonitorsChanged,
                                  FullScreenChanged, BarsMoved>;

}  // namespace tessaron

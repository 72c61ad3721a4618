#include "shelf/group_editing.h"

#include <algorithm>
#include <utility>

#include "core/log.h"
#include "shelf/effects.h"
#include "ui/task.h"

namespace tessaron::shelf {
namespace {

const WindowGroup* find_group(const GroupsSnapshot& groups, const GroupId& id) {
  const auto it = std::find_if(groups.begin(), groups.end(), [&](const WindowGroup& g) { return g.id == id; });
  return it == groups.end() ? nullptr : &*it;
}

// What a menu line that cannot be chosen holds: a message update does nothing
// with (a shelf window without a native handle has none to hand over). The
// runtime sends no greyed line's message; this only keeps the indices.
ShelfMessage no_action() { return ShelfWindowReady{std::nullopt}; }

std::optional<ShelfMessage> edit_if(bool possible, GroupEdit edit) {
  if (!possible) return std::nullopt;
  return ShelfMessage(EditRequested{std::move(edit)});
}

}  // namespace

std::vector<CardMenuLine> card_menu(const GroupsSnapshot& groups, const GroupId& id,
                                    const std::optional<std::string>& undoable_edit) {
  const WindowGroup* group = find_group(groups, id);
  if (!group) return {};
  const bool several = group->process_names.size() > 1;
  const bool first = &groups.front() == group;
  const bool last = &groups.back() == group;
  std::vector<CardMenuLine> lines{{"Rename", ShelfMessage(RenameStarted{id})}};
  if (several) {
    for (const auto& name : group->process_names) {
      lines.push_back({"Take out " + name, edit_if(true, SplitOutExecutable{id, name})});
    }
  }
  lines.push_back({"Dissolve group", edit_if(several, DissolveGroup{id})});
  lines.push_back({"Move up", edit_if(!first, NudgeGroup{id, GroupStep::Up})});
  lines.push_back({"Move down", edit_if(!last, NudgeGroup{id, GroupStep::Down})});
  if (undoable_edit) lines.push_back({"Undo " + *undoable_edit, ShelfMessage(UndoRequested{})});
  return lines;
}

ShelfTask request_edit(ShelfState& state, GroupEdit edit) {
  log::info(log::kShelf, "[edit] Asked the worker for an edit", {{"edit", edit_kind(edit)}});
  state.edit_awaited = true;
  return send_to_worker(state, std::move(edit));
}

ShelfTask request_undo(ShelfState& state) {
  state.edit_awaited = false;
  state.undo_note_until.reset();
  return send_to_worker(state, UndoGroupEdit{});
}

ShelfTask start_rename(ShelfState& state, const GroupId& id) {
  const WindowGroup* group = find_group(state.groups, id);
  if (!group) return {};
  state.renaming = ShelfState::Renaming{id, group->name};
  // The shelf does not take the keyboard on its own; typing needs it.
  return ShelfTask::batch({ui::window::focus(state.shelf_window), ui::focus_input(kRenameFieldId)});
}

ShelfTask type_rename(ShelfState& state, std::string text) {
  if (state.renaming) state.renaming->text = std::move(text);
  return {};
}

ShelfTask submit_rename(ShelfState& state) {
  if (!state.renaming) return {};
  auto [id, text] = std::move(*state.renaming);
  state.renaming.reset();
  return request_edit(state, RenameGroup{id, std::move(text)});
}

ShelfTask cancel_rename(ShelfState& state) {
  state.renaming.reset();
  return {};
}

ShelfTask open_card_menu(const ShelfState& state, const GroupId& id) {
  const auto lines = card_menu(state.groups, id, state.undoable_edit);
  if (lines.empty()) return {};
  std::vector<ui::MenuItem> items;
  std::vector<ShelfMessage> actions;
  for (const auto& line : lines) {
    items.push_back({line.label, line.action.has_value()});
    // A greyed line cannot be chosen. It keeps its place, so indices match.
    actions.push_back(line.action.value_or(no_action()));
  }
  // What the person saw is what a choice does, even if the groups change
  // while the menu is open: the worker refuses an edit whose group went.
  return ui::popup_menu<ShelfMessage>(state.shelf_window, std::move(items),
                                      [actions = std::move(actions)](std::size_t chosen) {
                                        return chosen < actions.size() ? actions[chosen] : no_action();
                                      });
}

void take_up_edits(ShelfState& state, const UpdateGroups& update, MonotonicInstant at) {
  if (update.edit_count != state.edit_count) {
    log::info(log::kShelf, "[edit] Drawing the groups after edit " + std::to_string(update.edit_count));
    state.edit_count = update.edit_count;
    if (state.edit_awaited && update.undoable_edit) state.undo_note_until = at + kUndoNoteShown;
    state.edit_awaited = false;
  }
  state.undoable_edit = update.undoable_edit;
  if (!state.undoable_edit) state.undo_note_until.reset();
  if (state.renaming && !find_group(state.groups, state.renaming->id)) state.renaming.reset();
}

void expire_undo_note(ShelfState& state, MonotonicInstant now) {
  if (state.undo_note_until && now >= *state.undo_note_until) state.undo_note_until.reset();
}

}  // namespace tessaron::shelf

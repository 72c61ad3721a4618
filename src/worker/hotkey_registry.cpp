/*
 * Registers the configured hotkeys with the host and turns their messages into group switches or
 * shelf toggles. take is the one way in for both register_table and take_back, and fills bindings_
 * and entries_ together under one id. dispatch looks a message's id up there and uses held_ to let
 * each press act once. release moves the entries aside and unregisters them; take_back sends them
 * through take again.
 */
#include "worker/hotkey_registry.h"

#include <iostream>
#include <utility>

#include "core/log.h"
#include "core/log_format.h"
#include "desktop/hotkey_refusal.h"

namespace tessaron {

// Uses host_, a reference, so the host has to outlive the registry.
HotkeyRegistry::~HotkeyRegistry() { unregister_all(); }

std::size_t HotkeyRegistry::register_table(const HotkeyTable& table, ProblemReport& problems) {
  // Every entry is read before the first registration, so the bad ones are reported first.
  std::vector<Entry> entries;
  for (const auto& [action_text, combo_text] : table) {
    if (const auto binding = parse_binding(action_text, combo_text, problems)) {
      entries.push_back({action_text, combo_text, *binding});
    }
  }
  std::size_t registered = 0;
  // With three good entries and the second refused, ids 1, 2 and 3 are all spent and the result is
  // 2.
  for (const auto& entry : entries) registered += take(entry, problems) ? 1 : 0;
  return registered;
}

bool HotkeyRegistry::take(const Entry& entry, ProblemReport& problems) {
  // An id is spent whether or not the system accepts it.
  const auto id = next_id_++;
  if (const auto refused = hotkey_refusal(entry.binding.modifiers, entry.binding.key, layouts_)) {
    problems.add(
        hotkey_problem(entry.action_text,
                       "hotkey " + entry.action_text + " = " + text::debug_quoted(entry.combo_text) +
                           " was not registered: " + *refused,
                       "[tessaron/hotkeys] " + *refused + "; hotkey id=" + std::to_string(id) + " not registered"));
    return false;
  }
  if (host_.register_hotkey(id, entry.binding.modifiers, entry.binding.key)) {
    // Both maps must hold the same ids: dispatch finds the binding and then calls entries_.at,
    // which throws for an id it lacks.
    bindings_.insert_or_assign(id, entry.binding);
    entries_.insert_or_assign(id, entry);
    return true;
  }
  problems.add(hotkey_problem(
      entry.action_text,
      "hotkey " + entry.action_text + " = " + text::debug_quoted(entry.combo_text) +
          " could not be registered; another program may be using it",
      "[tessaron/hotkeys] Failed to register hotkey id=" + std::to_string(id) + " (combo in use by another app?)"));
  return false;
}

std::size_t HotkeyRegistry::register_table(const HotkeyTable& table, std::ostream& errors) {
  ProblemReport problems(errors);
  return register_table(table, problems);
}

std::size_t HotkeyRegistry::dispatch(GroupSwitcher& groups, const Sender<InboxMessage>& shelf) {
  // Has to come before the loop, or a key released and pressed again since the last poll would
  // still count as held and its new press would be dropped.
  notice_releases();
  std::size_t toggles = 0;
  while (const auto id = host_.take_hotkey_message()) {
    const auto found = bindings_.find(*id);
    // A repeat of a hotkey whose key is still down does nothing.
    if (found != bindings_.end() && held_.insert(*id).second) {
      // A press is a person's request, as a click on the shelf is: worth a line,
      // and the moment the program heard it.
      log::info(log::kCore, "[hotkey] Pressed " + entries_.at(*id).action_text);
      const auto& action = found->second.action;
      switch (action.kind) {
        case HotkeyAction::Kind::SwitchGroup: groups.switch_to_index(action.group_index); break;
        case HotkeyAction::Kind::NextGroup: groups.switch_next_group(); break;
        case HotkeyAction::Kind::PrevGroup: groups.switch_previous_group(); break;
        case HotkeyAction::Kind::ToggleShelf:
          shelf.send(ToggleVisibility{});
          ++toggles;
          break;
      }
    }
    // Runs for every message taken, including those that did nothing above.
    host_.pass_on_taken_message();
  }
  return toggles;
}

void HotkeyRegistry::notice_releases() {
  std::erase_if(held_, [&](std::int32_t id) {
    const auto found = bindings_.find(id);
    // Only the hotkey's main key is looked at, so letting go of a modifier alone does not end the
    // hold. Ids whose binding is gone are dropped too.
    return found == bindings_.end() || !host_.key_down(found->second.key);
  });
}

void HotkeyRegistry::unregister_all() {
  for (const auto& [id, binding] : bindings_) host_.unregister_hotkey(id);
  bindings_.clear();
  held_.clear();
  entries_.clear();
}

std::size_t HotkeyRegistry::release() {
  if (released()) return 0;
  // The entries are moved out before unregister_all clears the map; it unregisters by the ids in
  // bindings_, which are still whole.
  for (auto& [id, entry] : entries_) released_.push_back(std::move(entry));
  unregister_all();
  return released_.size();
}

std::size_t HotkeyRegistry::take_back(ProblemReport& problems) {
  std::size_t registered = 0;
  // The list is emptied first, so released() is false from here on. An entry refused now is
  // reported and not remembered for another take_back. Entries that had ids 1 to 3 come back as 4
  // to 6 if no other id was spent.
  for (const auto& entry : std::exchange(released_, {})) registered += take(entry, problems) ? 1 : 0;
  return registered;
}

}  // namespace tessaron

#include "worker/hotkey_registry.h"

#include <iostream>

#include "core/log_format.h"

namespace tessaron {

HotkeyRegistry::~HotkeyRegistry() { unregister_all(); }

std::size_t HotkeyRegistry::register_table(const HotkeyTable& table, ProblemReport& problems) {
  // Every entry is read before the first registration, so the bad ones are reported first.
  struct Entry {
    const std::string& action_text;
    const std::string& combo_text;
    HotkeyBinding binding;
  };
  std::vector<Entry> entries;
  for (const auto& [action_text, combo_text] : table) {
    if (const auto binding = parse_binding(action_text, combo_text, problems)) {
      entries.push_back({action_text, combo_text, *binding});
    }
  }
  std::size_t registered = 0;
  for (const auto& [action_text, combo_text, binding] : entries) {
    // An id is spent whether or not the system accepts it.
    const auto id = next_id_++;
    if (host_.register_hotkey(id, binding.modifiers, binding.key)) {
      bindings_.insert_or_assign(id, binding);
      ++registered;
    } else {
      problems.add(hotkey_problem(
          action_text,
          "hotkey " + action_text + " = " + text::debug_quoted(combo_text) +
              " could not be registered; another program may be using it",
          "[tessaron/hotkeys] Failed to register hotkey id=" + std::to_string(id) + " (combo in use by another app?)"));
    }
  }
  return registered;
}

std::size_t HotkeyRegistry::register_table(const HotkeyTable& table, std::ostream& errors) {
  ProblemReport problems(errors);
  return register_table(table, problems);
}

void HotkeyRegistry::dispatch(GroupSwitcher& groups, const Sender<InboxMessage>& shelf, bool auto_hide) {
  while (const auto id = host_.take_hotkey_message()) {
    if (const auto found = bindings_.find(*id); found != bindings_.end()) {
      const auto& action = found->second.action;
      switch (action.kind) {
        case HotkeyAction::Kind::SwitchGroup: groups.switch_to_index(action.group_index); break;
        case HotkeyAction::Kind::NextGroup: groups.switch_next_group(); break;
        case HotkeyAction::Kind::PrevGroup: groups.switch_previous_group(); break;
        case HotkeyAction::Kind::ToggleShelf:
          if (!auto_hide) shelf.send(ToggleVisibility{});
          break;
      }
    }
    host_.pass_on_taken_message();
  }
}

void HotkeyRegistry::unregister_all() {
  for (const auto& [id, binding] : bindings_) host_.unregister_hotkey(id);
  bindings_.clear();
}

}  // namespace tessaron

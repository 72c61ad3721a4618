#include "worker/hotkey_registry.h"

#include <iostream>

namespace tessaron {

HotkeyRegistry::~HotkeyRegistry() { unregister_all(*this); }

std::size_t register_hotkeys(HotkeyRegistry& registry, const HotkeyTable& table, std::ostream& errors) {
  std::size_t registered = 0;
  for (const auto& binding : parse_bindings(table, errors)) {
    // An id is spent whether or not the system accepts it.
    const auto id = registry.next_id_++;
    if (registry.host_.register_hotkey(id, binding.modifiers, binding.key)) {
      registry.bindings_.insert_or_assign(id, binding);
      ++registered;
    } else {
      errors << "[tessaron/hotkeys] Failed to register hotkey id=" << id << " (combo in use by another app?)\n";
    }
  }
  errors.flush();
  return registered;
}

std::size_t register_hotkeys(HotkeyRegistry& registry, const HotkeyTable& table) {
  return register_hotkeys(registry, table, std::cerr);
}

void dispatch_hotkeys(HotkeyRegistry& registry, GroupSwitcher& groups, const Sender<InboxMessage>& shelf,
                      bool auto_hide) {
  while (const auto id = registry.host_.take_hotkey_message()) {
    if (const auto found = registry.bindings_.find(*id); found != registry.bindings_.end()) {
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
    registry.host_.pass_on_taken_message();
  }
}

void unregister_all(HotkeyRegistry& registry) {
  for (const auto& [id, binding] : registry.bindings_) registry.host_.unregister_hotkey(id);
  registry.bindings_.clear();
}

}  // namespace tessaron

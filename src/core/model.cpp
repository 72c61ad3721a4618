/*
 * Creates a group from its first executable and derives the text keys of slots.
 */
#include "core/model.h"

namespace tessaron {

TrackedGroup TrackedGroup::named(std::string name, GroupId id) {
  TrackedGroup group;
  // Copied before the move below empties the string.
  group.process_names.push_back(name);
  group.name = std::move(name);
  group.id = id;
  return group;
}

std::string group_slot_key(const GroupId& id) { return id.text(); }

std::string window_slot_key(const GroupId& id, std::size_t position) {
  // Position 2 gives the group's key followed by "-2".
  return id.text() + "-" + std::to_string(position);
}

}  // namespace tessaron

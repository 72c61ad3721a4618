#include "desktop/window_tracker.h"

namespace tessaron {

TrackedGroup TrackedGroup::named(std::string name, GroupId id) {
  TrackedGroup group;
  group.process_names.push_back(name);
  group.name = std::move(name);
  group.id = id;
  return group;
}

}  // namespace tessaron

/*
 * Creates groups and marks windows a switch leaves alone, queueing a window for the log only when
 * it is newly marked.
 */
#include "desktop/window_tracker.h"

namespace tessaron {

TrackedGroup TrackedGroup::named(std::string name, GroupId id) {
  TrackedGroup group;
  // Copied first, because the next line moves `name` away.
  group.process_names.push_back(name);
  group.name = std::move(name);
  group.id = id;
  return group;
}

void mark_out_of_reach(WindowTracker& tracker, WindowHandle window) {
  if (tracker.out_of_reach.insert(window).second) tracker.newly_out_of_reach.push_back(window);
}

}  // namespace tessaron

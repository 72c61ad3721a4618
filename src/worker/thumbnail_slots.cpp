#include "worker/thumbnail_slots.h"

#include <algorithm>

namespace tessaron {
namespace {

SlotChoice collapsed_slots(std::span<const TrackedGroup> groups, const SlotBounds& bounds, bool icon_only) {
  SlotChoice choice;
  // Icon-only tiles are too small for a picture.
  if (icon_only) return choice;
  for (const auto& group : groups) {
    const auto key = group_slot_key(group.id);
    const auto rect = bounds.find(key);
    // A tile the shelf has not measured yet has nowhere to show a picture.
    if (rect == bounds.end()) continue;
    ThumbnailSlot slot{key, {}};
    for (const auto& window : group.windows) slot.windows.push_back(window.hwnd);
    choice.slots.push_back(std::move(slot));
    choice.rects.push_back({key, rect->second});
  }
  return choice;
}

SlotChoice expanded_slots(std::span<const TrackedGroup> groups, const SlotBounds& bounds, const GroupId& expanded) {
  SlotChoice choice;
  const auto group =
      std::find_if(groups.begin(), groups.end(), [&](const TrackedGroup& g) { return g.id == expanded; });
  if (group != groups.end()) {
    ExpandedRows rows;
    rows.group = group->id;
    rows.windows = group->windows.size();
    for (std::size_t i = 0; i < group->windows.size(); ++i) {
      const auto key = window_slot_key(group->id, i);
      const auto rect = bounds.find(key);
      if (rect == bounds.end()) {
        rows.missing.push_back(key);
      } else if (rect->second.whole.width < 1 || rect->second.whole.height < 1) {
        rows.zero_sized.push_back({key, rect->second});
      } else {
        choice.slots.push_back({key, {group->windows[i].hwnd}});
        choice.rects.push_back({key, rect->second});
        ++rows.found;
      }
    }
    choice.rows = std::move(rows);
  }
  // The shelf measures the rows a tick after it expands; until then the old
  // thumbnails stay rather than vanish for a moment.
  choice.keep_old_thumbnails = choice.rects.empty();
  return choice;
}

}  // namespace

SlotChoice choose_thumbnail_slots(std::span<const TrackedGroup> groups, const SlotBounds& bounds,
                                  const std::optional<GroupId>& expanded, bool icon_only) {
  return expanded ? expanded_slots(groups, bounds, *expanded) : collapsed_slots(groups, bounds, icon_only);
}

}  // namespace tessaron

/*
 * Works out which group edit a drop asks for, or that it asks for none. GroupOrder::of copies ids
 * and executable counts from a snapshot, and both drop functions look positions up in that copy;
 * they only return an edit and leave carrying it out to the caller.
 */
#include "shelf/drops.h"

#include <algorithm>

namespace tessaron::shelf {

std::shared_ptr<const GroupOrder> GroupOrder::of(const GroupsSnapshot& groups) {
  auto order = std::make_shared<GroupOrder>();
  order->ids.reserve(groups.size());
  order->executables.reserve(groups.size());
  // One entry goes into each list per group, so an index from index_of fits both.
  for (const auto& group : groups) {
    order->ids.push_back(group.id);
    order->executables.push_back(group.process_names.size());
  }
  return order;
}

std::optional<std::size_t> GroupOrder::index_of(const GroupId& id) const {
  const auto it = std::find(ids.begin(), ids.end(), id);
  if (it == ids.end()) return std::nullopt;
  return static_cast<std::size_t>(it - ids.begin());
}

std::optional<GroupEdit> drop_on_card(const GroupOrder& order, const GroupId& target, const DraggedItem& item,
                                      ui::DropPlace place) {
  if (const auto* window = std::get_if<DraggedWindow>(&item)) {
    if (window->from == target || place != ui::DropPlace::Onto) return std::nullopt;
    return MoveExecutable{window->from, window->process_name, target};
  }
  const GroupId& dragged = std::get<DraggedCard>(item).id;
  if (dragged == target) return std::nullopt;
  if (place == ui::DropPlace::Onto) return MergeGroups{dragged, target};
  const auto from = order.index_of(dragged);
  const auto beside = order.index_of(target);
  if (!from || !beside) return std::nullopt;
  // The place it lands in once it has left its own.
  std::size_t to = place == ui::DropPlace::Before ? *beside : *beside + 1;
  // Leaving its place moves the later groups up by one. Dropping 0 after 2 gives 3, then 2;
  // dropping 0 before 1 gives 1, then 0, which is no move.
  if (*from < to) --to;
  if (to == *from) return std::nullopt;
  return ReorderGroup{dragged, to};
}

std::optional<GroupEdit> drop_on_space(const GroupOrder& order, const DraggedItem& item) {
  if (const auto* window = std::get_if<DraggedWindow>(&item)) {
    const auto from = order.index_of(window->from);
    // A group's only executable already has a group to itself.
    if (!from || order.executables[*from] < 2) return std::nullopt;
    return SplitOutExecutable{window->from, window->process_name};
  }
  const GroupId& dragged = std::get<DraggedCard>(item).id;
  const auto from = order.index_of(dragged);
  if (!from || *from + 1 == order.ids.size()) return std::nullopt;
  return ReorderGroup{dragged, order.ids.size() - 1};
}

}  // namespace tessaron::shelf

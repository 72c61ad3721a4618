#pragma once
// What a card or window row dragged on the shelf means where it is dropped.
// Pure functions of the shelf's order of groups, which the view hands every
// drop target, so a target can answer while the drag moves.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/messages.h"
#include "ui/node.h"

namespace tessaron::shelf {

// What a drag carries: a whole card, or one window's row (its executable).
struct DraggedCard {
  GroupId id;
  friend bool operator==(const DraggedCard&, const DraggedCard&) = default;
};
struct DraggedWindow {
  GroupId from;
  std::string process_name;
  friend bool operator==(const DraggedWindow&, const DraggedWindow&) = default;
};
using DraggedItem = std::variant<DraggedCard, DraggedWindow>;

// The groups in the shelf's order with the number of executables each lists.
// One copy per view, shared by every target, so a target never reads a state
// that has moved on.
struct GroupOrder {
  std::vector<GroupId> ids;
  std::vector<std::size_t> executables;

  static std::shared_ptr<const GroupOrder> of(const GroupsSnapshot& groups);
  std::optional<std::size_t> index_of(const GroupId& id) const;
};

// A drop on the card of `target`: a card onto it merges, a card beside it
// moves there, a window row onto it moves the row's executable. Nothing for
// a drop that would change nothing (a card on or beside itself, a row on its
// own card) and for a row beside a card, which is no place for one.
std::optional<GroupEdit> drop_on_card(const GroupOrder& order, const GroupId& target, const DraggedItem& item,
                                      ui::DropPlace place);
// A drop on the shelf's empty space: a row's executable becomes a group of
// its own (when its group lists another), a card goes to the end.
std::optional<GroupEdit> drop_on_space(const GroupOrder& order, const DraggedItem& item);

}  // namespace tessaron::shelf

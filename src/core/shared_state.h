#pragma once
// The state both threads touch, and the slot keys that name where the
// shelf's live thumbnails go.

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_problem.h"
#include "core/geometry.h"
#include "core/group_id.h"
#include "core/records.h"
#include "core/shared_cell.h"

namespace tessaron {

// Slot keys name the places where live thumbnails are drawn.
std::string group_slot_key(const GroupId& id);
std::string window_slot_key(const GroupId& id, std::size_t position);
// Whether a slot key names a window row of the expanded group rather than a group's card.
bool is_window_slot_key(std::string_view key);
// How diagnostic lines name a slot: a key shorter than 13 characters as it is,
// a longer one (a group id) by its first 8 and "...".
std::string short_slot_key(std::string_view key);

using SlotBounds = std::map<std::string, Rect>;

// The state both threads touch. Start-up creates one and hands a shared
// reference to the worker and to the shelf.
struct SharedState {
  SharedCell<std::optional<GroupId>> expanded;
  SharedCell<SlotBounds> bounds;
  std::atomic<bool> auto_hide{false};
  std::atomic<DockPosition> dock{DockPosition::Left};
  std::atomic<bool> icon_only{false};
  // False while Toggle Shelf (or its hotkey) has the shelf put away; the
  // tray's menu shows it as the check mark of "Toggle Shelf".
  std::atomic<bool> shelf_shown{true};
  SharedCell<Rect> monitor{Rect{0, 0, 1920, 1080}};
  // Its DPI: the auto-hide distances are layout units, scaled by it.
  std::atomic<std::uint32_t> monitor_dpi{kBaseDpi};
  // The shelf window, handed over by the shelf once it has opened.
  SharedCell<std::optional<WindowHandle>> shelf_window;
  // What start-up found wrong in config.toml, groups.json and the hotkeys;
  // the worker adds the hotkeys' problems before it starts the tray.
  SharedCell<std::vector<FileProblem>> problems;
};

}  // namespace tessaron

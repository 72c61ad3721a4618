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

// Where a slot lies in the shelf window's client pixels: its whole rectangle,
// and the part of it in view, inside the strip's scrolled viewport (none when
// it is scrolled away or not laid out).
struct SlotArea {
  Rect whole;
  // The part in view when the viewport cuts the slot; nothing: all of it.
  std::optional<Rect> cut{};
  // False when the slot is scrolled away or not laid out.
  bool in_view = true;

  SlotArea() = default;
  // A slot wholly in view.
  SlotArea(Rect rect) : whole(rect) {}  // NOLINT: a measured rectangle is a slot shown whole
  SlotArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) : whole{x, y, width, height} {}
  SlotArea(Rect whole_rect, std::optional<Rect> cut_part, bool shown)
      : whole(whole_rect), cut(cut_part), in_view(shown) {}

  // The area with `visible` of `whole` in view, nothing of it when none.
  static SlotArea of(Rect whole, std::optional<Rect> visible) {
    if (!visible) return {whole, std::nullopt, false};
    return {whole, *visible == whole ? std::nullopt : visible, true};
  }
  std::optional<Rect> visible() const {
    if (!in_view) return std::nullopt;
    return cut.value_or(whole);
  }

  friend bool operator==(const SlotArea&, const SlotArea&) = default;
};

using SlotBounds = std::map<std::string, SlotArea>;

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

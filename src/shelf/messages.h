#pragma once
// The shelf's messages: one struct per message, gathered in ShelfMessage.
// The worker's six (UpdateGroups, ToggleVisibility, OpenSettings, Peek,
// Hide, ShowShelf) are core's records; they reach the shelf through its inbox.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/file_problem.h"
#include "core/messages.h"
#include "core/rgba_image.h"
#include "desktop/drag_state.h"
#include "shelf/settings_messages.h"
#include "ui/geometry.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace tessaron::shelf {

// --- The shelf's own messages ---------------------------------------------
struct GroupClicked {
  GroupId id;
  friend bool operator==(const GroupClicked&, const GroupClicked&) = default;
};
struct WindowClicked {
  WindowHandle hwnd = 0;
  friend bool operator==(const WindowClicked&, const WindowClicked&) = default;
};
// The 250 ms heartbeat.
struct Tick {
  friend bool operator==(const Tick&, const Tick&) = default;
};
// The answer to one slot's visible-bounds query.
struct SlotBoundsMeasured {
  std::string key;
  std::optional<ui::Rectangle> rect;
  friend bool operator==(const SlotBoundsMeasured&, const SlotBoundsMeasured&) = default;
};
struct Settings {
  SettingsMessage message;
  friend bool operator==(const Settings&, const Settings&) = default;
};
struct WindowClosed {
  ui::WindowId id;
  friend bool operator==(const WindowClosed&, const WindowClosed&) = default;
};
struct DismissWelcome {
  friend bool operator==(const DismissWelcome&, const DismissWelcome&) = default;
};
// The shelf window's native handle, once it exists; the worker paints thumbnails into it.
struct ShelfWindowReady {
  std::optional<std::int64_t> handle;
  friend bool operator==(const ShelfWindowReady&, const ShelfWindowReady&) = default;
};
struct KeyPressed {
  ui::Key key;
  ui::Modifiers modifiers;
  friend bool operator==(const KeyPressed&, const KeyPressed&) = default;
};


// --- What the shelf's reads found (see shelf/effects.h) --------------------
// A tick's view of the world: the worker's messages in the order they were
// posted, a snap the drag module finished and, when the expansion pulse asked
// for it, how many slots are measured (0 when the map cannot be read).
struct TickInputs {
  std::vector<InboxMessage> inbox;
  std::optional<PendingSnap> snap;
  std::optional<std::size_t> bounds_count;
  friend bool operator==(const TickInputs&, const TickInputs&) = default;
};
// A group click with the keys of the measured slots, sorted; none when the map cannot be read.
struct GroupClickInputs {
  GroupId id;
  std::optional<std::vector<std::string>> bounds_keys;
  friend bool operator==(const GroupClickInputs&, const GroupClickInputs&) = default;
};
// What the settings window opens with: its icon, if the file decodes, start-up's
// problems and the display monitors, sorted (none without a monitor system).
struct SettingsWindowInputs {
  std::optional<RgbaImage> icon;
  std::vector<FileProblem> problems;
  std::vector<MonitorInfo> monitors;
  friend bool operator==(const SettingsWindowInputs&, const SettingsWindowInputs&) = default;
};

using ShelfMessage =
    std::variant<GroupClicked, WindowClicked, Tick, UpdateGroups, ToggleVisibility, SlotBoundsMeasured, OpenSettings,
                 Settings, WindowClosed, Peek, Hide, DismissWelcome, KeyPressed, ShowShelf, ShelfWindowReady,
                 TickInputs, GroupClickInputs, SettingsWindowInputs>;

}  // namespace tessaron::shelf

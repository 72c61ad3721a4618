#pragma once
// The window and group records shared by the worker and the shelf, the
// messages between them and the cells both threads read and write.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "core/clock.h"
#include "core/file_problem.h"
#include "core/geometry.h"
#include "core/group_id.h"
#include "core/rgba_image.h"
#include "core/shared_cell.h"

namespace tessaron {

// A native top-level window handle, carried as a signed 64-bit integer
// (that is also how logs print it).
using WindowHandle = std::int64_t;
using ProcessId = std::uint32_t;

// One switchable top-level window from one enumeration.
struct WindowInfo {
  std::string title;         // never empty
  std::string process_name;  // executable file name as the system reports it; never empty
  WindowHandle hwnd = 0;
  ProcessId pid = 0;

  friend bool operator==(const WindowInfo&, const WindowInfo&) = default;
};

// The worker's record of one group.
struct TrackedGroup {
  std::string name;
  std::vector<std::string> process_names;  // matched ASCII case-insensitively
  std::vector<WindowInfo> windows;         // in joining order, unique hwnds
  GroupId id;

  // A group named `name`, holding just that name as its process name, no windows, a fresh id.
  static TrackedGroup named(std::string name, GroupId id);
};

// The worker's whole model; owned by the worker thread alone.
struct WindowTracker {
  std::vector<TrackedGroup> groups;  // shelf order
  std::unordered_map<WindowHandle, WindowInfo> window_map;
  std::unordered_map<WindowHandle, MonotonicInstant> change_times;
  std::unordered_map<ProcessId, std::string> pid_names;
  std::unordered_map<GroupId, bool> unread;
  std::optional<GroupId> active_group;
  // Windows a switch asked to minimise and no later switch brought back. The
  // system carries the request out when the window's program next takes its
  // messages, so until then the window may not report itself minimised.
  std::unordered_set<WindowHandle> minimise_requested;
};

// One window inside a group, as the shelf sees it.
struct WindowEntry {
  std::string title;
  std::optional<RgbaImage> thumbnail;
  WindowHandle hwnd = 0;

  friend bool operator==(const WindowEntry&, const WindowEntry&) = default;
};

// One group as drawn on the shelf.
struct WindowGroup {
  std::string label;
  std::vector<std::string> process_names;
  std::vector<WindowEntry> windows;
  std::optional<RgbaImage> icon;
  GroupId id;
  std::uint64_t window_count = 0;
  std::uint64_t activity_age_secs = 0;
  bool is_active = false;
  bool has_unread = false;

  friend bool operator==(const WindowGroup&, const WindowGroup&) = default;
};

using GroupsSnapshot = std::vector<WindowGroup>;

// Requests from the shelf to the worker.
struct SwitchToGroup {
  GroupId id;
  friend bool operator==(const SwitchToGroup&, const SwitchToGroup&) = default;
};
struct ActivateWindow {
  WindowHandle hwnd = 0;
  friend bool operator==(const ActivateWindow&, const ActivateWindow&) = default;
};
using WorkerCommand = std::variant<SwitchToGroup, ActivateWindow>;

// The six messages the worker sends to the shelf's inbox.
struct UpdateGroups {
  GroupsSnapshot groups;
  friend bool operator==(const UpdateGroups&, const UpdateGroups&) = default;
};
struct ToggleVisibility {
  friend bool operator==(const ToggleVisibility&, const ToggleVisibility&) = default;
};
struct OpenSettings {
  friend bool operator==(const OpenSettings&, const OpenSettings&) = default;
};
struct Peek {
  friend bool operator==(const Peek&, const Peek&) = default;
};
struct Hide {
  friend bool operator==(const Hide&, const Hide&) = default;
};
// Another start from the program's folder asked for the shelf: shown as the
// tray's Toggle Shelf shows a hidden one; a shown shelf stays as it is.
struct ShowShelf {
  friend bool operator==(const ShowShelf&, const ShowShelf&) = default;
};
using InboxMessage = std::variant<UpdateGroups, ToggleVisibility, OpenSettings, Peek, Hide, ShowShelf>;

// The screen edge the shelf docks to; there is no bottom edge.
enum class DockPosition : std::uint8_t { Left = 0, Right = 1, Top = 2 };

// One entry of the sorted monitor list: its full bounds in physical pixels.
// Index 99 marks the bounding box of all monitors (span mode).
struct MonitorInfo {
  std::uint32_t index = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  Rect rect() const { return {x, y, width, height}; }
  friend bool operator==(const MonitorInfo&, const MonitorInfo&) = default;
};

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
  SharedCell<Rect> monitor{Rect{0, 0, 1920, 1080}};
  // The shelf window, handed over by the shelf once it has opened.
  SharedCell<std::optional<WindowHandle>> shelf_window;
  // What start-up found wrong in config.toml, groups.json and the hotkeys;
  // the worker adds the hotkeys' problems before it starts the tray.
  SharedCell<std::vector<FileProblem>> problems;
};

}  // namespace tessaron

#pragma once
// The window and group records: what the worker tracks, what the shelf draws,
// and the monitors and edge both place the shelf by.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/clock.h"
#include "core/geometry.h"
#include "core/group_id.h"
#include "core/rgba_image.h"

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

}  // namespace tessaron

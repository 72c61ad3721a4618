#pragma once
// The records the threads share: window handles, the groups as the worker
// sends them and the shelf draws them, and the monitors and edge both place
// the shelf by. The worker's own model is desktop/window_tracker.h.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/group_id.h"
#include "core/rgba_image.h"

namespace tessaron {

// A native top-level window handle, carried as a signed 64-bit integer
// (that is also how logs print it).
using WindowHandle = std::int64_t;
using ProcessId = std::uint32_t;

// One window inside a group, as the shelf sees it.
struct WindowEntry {
  std::string title;
  // The worker's latest still picture of the window, shared, not copied.
  std::optional<RgbaImage> thumbnail;
  WindowHandle hwnd = 0;
  // The compositor paints the window live into its slot on the shelf, so the
  // shelf draws nothing there itself.
  bool live_thumbnail = false;
  // The executable the window belongs to ("notepad.exe"): what an edit moves.
  std::string process_name{};
  // A switch leaves it where it is, since its program runs as administrator;
  // the shelf marks it with a shield.
  bool out_of_reach = false;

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
  // The group's own name (its executable's until the person names it), as
  // edits and their notes call it; `label` is what the card shows.
  std::string name;

  friend bool operator==(const WindowGroup&, const WindowGroup&) = default;
};

using GroupsSnapshot = std::vector<WindowGroup>;

// The screen edge the shelf docks to; there is no bottom edge.
enum class DockPosition : std::uint8_t { Left = 0, Right = 1, Top = 2 };

// The DPI at which a layout unit is one pixel (100 % scaling).
inline constexpr std::uint32_t kBaseDpi = 96;
// Pixels per layout unit at `dpi`; 1 for a DPI the system could not tell (0).
inline float scale_of_dpi(std::uint32_t dpi) {
  return dpi == 0 ? 1.0f : static_cast<float>(dpi) / static_cast<float>(kBaseDpi);
}

// One entry of the sorted monitor list: its full bounds in physical pixels,
// its DPI and whether the system calls it the primary monitor. Index 99 marks
// the bounding box of all monitors (span mode).
struct MonitorInfo {
  std::uint32_t index = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t dpi = kBaseDpi;
  bool primary = false;

  Rect rect() const { return {x, y, width, height}; }
  // Pixels per layout unit on this monitor; 1 at 96 DPI.
  float scale() const { return scale_of_dpi(dpi); }
  friend bool operator==(const MonitorInfo&, const MonitorInfo&) = default;
};

}  // namespace tessaron

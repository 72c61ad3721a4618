#pragma once
// The display monitors' full rectangles (rcMonitor, not the work area).

#include <optional>
#include <vector>

#include "core/geometry.h"
#include "core/records.h"

namespace tessaron {

// One display monitor as the system reports it.
struct DisplayMonitor {
  Rect rect;
  std::uint32_t dpi = kBaseDpi;  // the effective DPI, which the display scaling sets
  bool primary = false;          // MONITORINFOF_PRIMARY

  friend bool operator==(const DisplayMonitor&, const DisplayMonitor&) = default;
};

class MonitorSystem {
 public:
  MonitorSystem() = default;
  MonitorSystem(const MonitorSystem&) = delete;
  MonitorSystem& operator=(const MonitorSystem&) = delete;
  virtual ~MonitorSystem() = default;

  // EnumDisplayMonitors in the system's order; monitors whose information
  // cannot be read are left out.
  virtual std::vector<DisplayMonitor> display_monitors() = 0;

  // The monitor nearest to the window (MONITOR_DEFAULTTONEAREST), or nothing
  // when there is none or its information cannot be read.
  virtual std::optional<Rect> monitor_of_window(WindowHandle window) = 0;
};

}  // namespace tessaron

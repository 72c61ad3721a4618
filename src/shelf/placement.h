#pragma once
// A request to move the shelf: a new edge, monitor, icon-only mode or
// auto-hide, each left as it is when absent.

#include <cstdint>
#include <optional>
#include <vector>

#include "config/monitor_setting.h"
#include "core/records.h"

namespace tessaron::shelf {

// The primary monitor, "Monitor N", or all monitors spanned, picked from
// `monitors` (sorted; empty: the shelf's own monitor is the only one).
struct MonitorChoice {
  MonitorSetting monitor = MonitorSetting::primary();
  bool span = false;
  std::vector<MonitorInfo> monitors;
  friend bool operator==(const MonitorChoice&, const MonitorChoice&) = default;
};

struct PlacementChange {
  std::optional<DockPosition> dock{};
  std::optional<MonitorChoice> monitor{};
  std::optional<bool> icon_only{};
  std::optional<bool> auto_hide{};
  std::optional<bool> reserve_edge{};
  friend bool operator==(const PlacementChange&, const PlacementChange&) = default;
};

}  // namespace tessaron::shelf

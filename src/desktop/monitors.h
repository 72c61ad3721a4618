#pragma once
// The sorted monitor list and the choice of the monitor the shelf docks to.

#include <cstdint>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "core/records.h"
#include "platform/monitor_system.h"

namespace tessaron {

// The index that marks the bounding box of all monitors.
inline constexpr std::uint32_t kSpannedMonitorIndex = 99;
// What is used when no monitor can be read.
inline constexpr MonitorInfo kFallbackMonitor{0, 0, 0, 1920, 1080};

// Monitors sorted by x, then y (stable), numbered from 0 in that order.
std::vector<MonitorInfo> enumerate_monitors(MonitorSystem& monitors);

// Entry `index` of the sorted list; past the end, the last one; with none, the fallback.
MonitorInfo monitor_by_index(const std::vector<MonitorInfo>& sorted, std::uint32_t index);
MonitorInfo monitor_by_index(MonitorSystem& monitors, std::uint32_t index);

// The monitor marked primary; with none marked, monitor 0.
MonitorInfo primary_monitor(const std::vector<MonitorInfo>& sorted);

// The monitor a `monitor` setting names: the primary, or monitor_by_index.
MonitorInfo monitor_for(const std::vector<MonitorInfo>& sorted, const MonitorSetting& setting);

// The bounding box of all monitors (index 99); with fewer than two, monitor 0.
MonitorInfo spanned_monitor(const std::vector<MonitorInfo>& sorted);
MonitorInfo spanned_monitor(MonitorSystem& monitors);

// The monitor the shelf docks to at start-up: the span when `span_monitors` is
// set and `dock_position` is exactly "top", otherwise the one `monitor` names.
// Logs "Target monitor" with the choice.
MonitorInfo choose_target_monitor(MonitorSystem& monitors, bool span_monitors, const std::string& dock_position,
                                  const MonitorSetting& monitor);
// The same choice from the configuration's span_monitors, dock_position and monitor.
MonitorInfo choose_target_monitor(MonitorSystem& monitors, const AppConfig& config);

}  // namespace tessaron

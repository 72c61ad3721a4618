/*
 * Turns the system's monitor list into a sorted, numbered one and picks from it the monitor, or
 * the joined area of them all, that the bar is placed on. The choosing functions work on a list
 * that enumerate_monitors has sorted, since an index means a position in that order. The overloads
 * taking a MonitorSystem fetch a new list on each call.
 */
#include "desktop/monitors.h"

#include <algorithm>
#include <limits>

#include "core/log.h"

namespace tessaron {
namespace {

std::int32_t clamp_to_i32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::vector<MonitorInfo> enumerate_monitors(MonitorSystem& monitors) {
  std::vector<MonitorInfo> list;
  for (const auto& [r, dpi, primary] : monitors.display_monitors()) {
    // The index is a placeholder until the list has been sorted.
    list.push_back({0, r.x, r.y, r.width, r.height, dpi, primary});
  }
  // Left to right, then top to bottom. Being stable, the sort keeps monitors with the same origin
  // in the order the system gave.
  std::ranges::stable_sort(
      list, [](const MonitorInfo& a, const MonitorInfo& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  for (std::size_t i = 0; i < list.size(); ++i) list[i].index = static_cast<std::uint32_t>(i);
  return list;
}

MonitorInfo monitor_by_index(const std::vector<MonitorInfo>& sorted, std::uint32_t index) {
  if (sorted.empty()) return kFallbackMonitor;
  // An index past the end takes the last monitor: with two monitors, 5 gives position 1.
  return sorted[std::min<std::size_t>(index, sorted.size() - 1)];
}

MonitorInfo monitor_by_index(MonitorSystem& monitors, std::uint32_t index) {
  return monitor_by_index(enumerate_monitors(monitors), index);
}

MonitorInfo primary_monitor(const std::vector<MonitorInfo>& sorted) {
  const auto primary = std::ranges::find_if(sorted, &MonitorInfo::primary);
  // Without a primary this falls to the first monitor, or to kFallbackMonitor when the list is
  // empty.
  return primary != sorted.end() ? *primary : monitor_by_index(sorted, 0);
}

MonitorInfo monitor_for(const std::vector<MonitorInfo>& sorted, const MonitorSetting& setting) {
  return setting.index ? monitor_by_index(sorted, *setting.index) : primary_monitor(sorted);
}

// The smallest rectangle around all monitors. For 1920x1080 at (0, 0) and 2560x1440 at (1920,
// -200), the edges are 0, -200, 4480 and 1240, giving 4480x1440 at (0, -200).
MonitorInfo spanned_monitor(const std::vector<MonitorInfo>& list) {
  if (list.size() < 2) return monitor_by_index(list, 0);
  std::int64_t left = std::numeric_limits<std::int64_t>::max();
  std::int64_t top = std::numeric_limits<std::int64_t>::max();
  std::int64_t right = std::numeric_limits<std::int64_t>::min();
  std::int64_t bottom = std::numeric_limits<std::int64_t>::min();
  for (const auto& m : list) {
    left = std::min<std::int64_t>(left, m.x);
    top = std::min<std::int64_t>(top, m.y);
    // The sum is made in 64 bits because position plus width could overflow 32; clamp_to_i32
    // narrows the results at the end.
    right = std::max<std::int64_t>(right, std::int64_t{m.x} + m.width);
    bottom = std::max<std::int64_t>(bottom, std::int64_t{m.y} + m.height);
  }
  // One window has one scale: the spanned bar takes the first monitor's.
  return {kSpannedMonitorIndex,       clamp_to_i32(left),         clamp_to_i32(top),
          clamp_to_i32(right - left), clamp_to_i32(bottom - top), list.front().dpi};
}

MonitorInfo spanned_monitor(MonitorSystem& monitors) { return spanned_monitor(enumerate_monitors(monitors)); }

// When the bar spans, the monitor setting is not consulted.
MonitorInfo choose_target_monitor(MonitorSystem& monitors, bool span_monitors, const std::string& dock_position,
                                  const MonitorSetting& monitor) {
  const auto sorted = enumerate_monitors(monitors);
  // The exact, case-sensitive comparison is deliberate: "Top" docks at the top
  // but does not span.
  const MonitorInfo target =
      span_monitors && dock_position == "top" ? spanned_monitor(sorted) : monitor_for(sorted, monitor);
  log::info(log::kCore, "Target monitor",
            {{"monitor_index", target.index},
             {"x", target.x},
             {"y", target.y},
             {"width", target.width},
             {"height", target.height}});
  return target;
}

MonitorInfo choose_target_monitor(MonitorSystem& monitors, const AppConfig& config) {
  return choose_target_monitor(monitors, config.span_monitors, config.dock_position, config.monitor);
}

}  // namespace tessaron

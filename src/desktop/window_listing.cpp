#include "desktop/window_listing.h"

#include <algorithm>

#include "core/ascii.h"
#include "desktop/process_identity.h"
#include "platform/desktop_text.h"

namespace tessaron {
namespace {

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

std::unordered_map<WindowHandle, WindowInfo> listing_map(std::vector<WindowInfo> listed) {
  std::unordered_map<WindowHandle, WindowInfo> map;
  map.reserve(listed.size());
  // A later duplicate handle replaces the earlier one.
  for (auto& info : listed) map.insert_or_assign(info.hwnd, std::move(info));
  return map;
}

}  // namespace

bool is_excluded_process(std::string_view process_name) {
  return std::ranges::any_of(kExcludedProcesses,
                             [&](std::string_view excluded) { return ascii_iequals(excluded, process_name); });
}

bool is_excluded_process(std::string_view process_name, std::span<const std::string> also_excluded) {
  return is_excluded_process(process_name) || std::ranges::any_of(also_excluded, [&](std::string_view excluded) {
           return ascii_iequals(excluded, process_name);
         });
}

namespace {

// The filter; with `asked`, every process whose name it needed is copied there.
ScreenedWindow screen(WindowSystem& windows, ProcessSystem& processes, ProcessNameCache& names, WindowHandle window,
                      std::span<const std::string> also_excluded, ProcessNameCache* asked) {
  // A minimised window keeps WS_VISIBLE; a program that minimised its window
  // and then hid it to the tray took it away, and a switch must not bring it back.
  const auto style = windows.style(window);
  if ((style & kStyleVisible) == 0) return {WindowVerdict::NotShown, {}};

  const auto extended = windows.extended_style(window);
  if ((style & kStyleChild) != 0 || (extended & kExStyleToolWindow) != 0) return {WindowVerdict::ChildOrTool, {}};
  // Owned windows travel with their owner: minimised on their own they would
  // have no taskbar button to come back from.
  const bool app_window = (extended & kExStyleAppWindow) != 0;
  if (!app_window && windows.owner(window)) return {WindowVerdict::Owned, {}};
  if (!app_window && (extended & kExStyleNoActivate) != 0) return {WindowVerdict::NoActivate, {}};
  if (windows.is_desktop(window)) return {WindowVerdict::Desktop, {}};

  // Systems without the attribute fail the query: that is "not cloaked".
  if (windows.cloaked(window).value_or(0) != 0) return {WindowVerdict::Cloaked, {}};

  const ProcessId pid = windows.process_id(window);
  auto cached = names.find(pid);
  if (cached == names.end()) cached = names.emplace(pid, process_name(processes, pid)).first;
  const std::string& name = cached->second;
  if (asked) asked->emplace(pid, name);
  if (name.empty()) return {WindowVerdict::UnknownProcess, {}};
  if (is_excluded_process(name, also_excluded)) return {WindowVerdict::ExcludedProcess, {}};

  auto units = windows.title(window, kTitleCapacity);
  // A title cut at the capacity may end in the first half of a pair: that is
  // a cut character, not a broken one, and is left out rather than replaced.
  if (units.size() + 1 >= kTitleCapacity && !units.empty() && is_high_surrogate(units.back())) units.pop_back();
  if (units.empty()) return {WindowVerdict::Untitled, {}};
  auto title = utf8_from_utf16(units);
  if (title.empty()) return {WindowVerdict::Untitled, {}};

  return {WindowVerdict::Listed, WindowInfo{std::move(title), name, window, pid, (style & kStyleMinimize) != 0}};
}

}  // namespace

ScreenedWindow screen_window(WindowSystem& windows, ProcessSystem& processes, ProcessNameCache& names,
                             WindowHandle window, std::span<const std::string> also_excluded) {
  return screen(windows, processes, names, window, also_excluded, nullptr);
}

std::vector<WindowInfo> list_windows(WindowSystem& windows, ProcessSystem& processes, ProcessNameCache& names,
                                     std::span<const std::string> also_excluded) {
  std::vector<WindowInfo> listed;
  ProcessNameCache asked;
  for (const WindowHandle window : windows.top_level_windows()) {
    auto screened = screen(windows, processes, names, window, also_excluded, &asked);
    if (screened.verdict == WindowVerdict::Listed) listed.push_back(std::move(screened.info));
  }
  names = std::move(asked);
  return listed;
}

WindowTracker create_tracker(WindowSystem& windows, ProcessSystem& processes,
                             std::vector<std::string> excluded_processes) {
  ProcessNameCache one_off;
  WindowTracker tracker;
  tracker.excluded_processes = std::move(excluded_processes);
  tracker.window_map = listing_map(list_windows(windows, processes, one_off, tracker.excluded_processes));
  return tracker;
}

std::vector<WindowChange> diff_windows(WindowTracker& tracker, WindowSystem& windows, ProcessSystem& processes,
                                       MonotonicInstant now) {
  auto current = listing_map(list_windows(windows, processes, tracker.pid_names, tracker.excluded_processes));
  std::vector<WindowChange> changes;

  for (const auto& [hwnd, info] : tracker.window_map) {
    if (!current.contains(hwnd)) changes.emplace_back(Removed{hwnd});
  }
  for (const auto& [hwnd, info] : current) {
    const auto previous = tracker.window_map.find(hwnd);
    if (previous == tracker.window_map.end()) {
      changes.emplace_back(Added{info});
    } else if (previous->second.title != info.title) {
      tracker.change_times.insert_or_assign(hwnd, now);
      changes.emplace_back(TitleChanged{hwnd, info.title});
    }
  }
  std::erase_if(tracker.change_times, [&](const auto& entry) { return !current.contains(entry.first); });
  // A minimise seen carried out is forgotten: a window the person restores
  // from the taskbar afterwards is taken as it is, not restored again.
  std::erase_if(tracker.minimise_requested, [&](WindowHandle window) {
    const auto listed = current.find(window);
    return listed != current.end() && listed->second.minimised;
  });
  tracker.window_map = std::move(current);
  return changes;
}

}  // namespace tessaron

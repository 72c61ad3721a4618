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

// One listing's filter, with the cache it reads and, when it lists, the cache
// it leaves for the next listing.
class Screening {
 public:
  Screening(WindowSystem& windows, ProcessSystem& processes, ListingCache& cache,
            std::span<const std::string> also_excluded, ListingCache* asked)
      : windows_(windows), processes_(processes), cache_(cache), also_excluded_(also_excluded), asked_(asked) {}

  ScreenedWindow screen(WindowHandle window) {
    // A minimised window keeps WS_VISIBLE; a program that minimised its window
    // and then hid it to the tray took it away, and a switch must not bring it back.
    const auto style = windows_.style(window);
    if ((style & kStyleVisible) == 0) return {WindowVerdict::NotShown, {}};

    const auto extended = windows_.extended_style(window);
    if ((style & kStyleChild) != 0 || (extended & kExStyleToolWindow) != 0) return {WindowVerdict::ChildOrTool, {}};
    // Owned windows travel with their owner: minimised on their own they would
    // have no taskbar button to come back from.
    const bool app_window = (extended & kExStyleAppWindow) != 0;
    if (!app_window && windows_.owner(window)) return {WindowVerdict::Owned, {}};
    if (!app_window && (extended & kExStyleNoActivate) != 0) return {WindowVerdict::NoActivate, {}};
    if (windows_.is_desktop(window)) return {WindowVerdict::Desktop, {}};

    // Systems without the attribute fail the query: that is "not cloaked".
    // A store app that is suspended keeps its frame, cloaked.
    if (windows_.cloaked(window).value_or(0) != 0) return {WindowVerdict::Cloaked, {}};

    ProcessId pid = windows_.process_id(window);
    const ProcessFacts* facts = &facts_of(pid);
    if (facts->name.empty()) return {WindowVerdict::UnknownProcess, {}};
    if (ascii_iequals(facts->name, kFrameHostProcess)) {
      const auto app = frame_app(window, pid);
      if (!app) return {WindowVerdict::EmptyFrame, {}};
      pid = *app;
      facts = &facts_of(pid);
      if (facts->name.empty()) return {WindowVerdict::UnknownProcess, {}};
    }
    if (is_excluded_process(facts->name, also_excluded_)) return {WindowVerdict::ExcludedProcess, {}};

    auto units = windows_.title(window, kTitleCapacity);
    // A title cut at the capacity may end in the first half of a pair: that is
    // a cut character, not a broken one, and is left out rather than replaced.
    if (units.size() + 1 >= kTitleCapacity && !units.empty() && is_high_surrogate(units.back())) units.pop_back();
    if (units.empty()) return {WindowVerdict::Untitled, {}};
    auto title = utf8_from_utf16(units);
    if (title.empty()) return {WindowVerdict::Untitled, {}};

    return {WindowVerdict::Listed,
            WindowInfo{std::move(title), facts->name, window, pid, (style & kStyleMinimize) != 0, facts->elevated}};
  }

 private:
  const ProcessFacts& facts_of(ProcessId pid) {
    auto cached = cache_.processes.find(pid);
    if (cached == cache_.processes.end()) {
      ProcessFacts facts{process_name(processes_, pid)};
      facts.elevated = !facts.name.empty() && !self_elevated() && processes_.is_elevated(pid).value_or(false);
      cached = cache_.processes.emplace(pid, std::move(facts)).first;
    }
    if (asked_) asked_->processes.insert_or_assign(pid, cached->second);
    return cached->second;
  }

  // Asked once per listing, and only when a new process is met.
  bool self_elevated() {
    if (!self_elevated_) self_elevated_ = processes_.is_elevated(windows_.current_process_id()).value_or(false);
    return *self_elevated_;
  }

  // The process of the app a store app's frame shows: the process of its
  // CoreWindow child while the app is in it. A minimised app's child leaves
  // the frame, so the answer is remembered, and without one the frame's
  // application id is looked for among the running processes, once.
  std::optional<ProcessId> frame_app(WindowHandle frame, ProcessId frame_pid) {
    std::optional<ProcessId> app = windows_.core_window_process(frame);
    if (app == frame_pid) app.reset();
    if (!app) {
      if (const auto known = cache_.frame_apps.find(frame); known != cache_.frame_apps.end()) {
        app = known->second;
      } else {
        app = process_with_app_id(frame, frame_pid).value_or(0);
      }
    }
    cache_.frame_apps.insert_or_assign(frame, *app);
    if (asked_) asked_->frame_apps.insert_or_assign(frame, *app);
    if (*app == 0) return std::nullopt;
    return app;
  }

  std::optional<ProcessId> process_with_app_id(WindowHandle frame, ProcessId frame_pid) {
    const auto id = windows_.app_id(frame);
    if (!id) return std::nullopt;
    const auto ids = processes_.process_ids(kProcessScanCapacity);
    if (!ids) return std::nullopt;
    for (const ProcessId pid : *ids) {
      if (pid != 0 && pid != frame_pid && processes_.app_id(pid) == id) return pid;
    }
    return std::nullopt;
  }

  WindowSystem& windows_;
  ProcessSystem& processes_;
  ListingCache& cache_;
  std::span<const std::string> also_excluded_;
  ListingCache* asked_;
  std::optional<bool> self_elevated_;
};

}  // namespace

ScreenedWindow screen_window(WindowSystem& windows, ProcessSystem& processes, ListingCache& cache, WindowHandle window,
                             std::span<const std::string> also_excluded) {
  return Screening(windows, processes, cache, also_excluded, nullptr).screen(window);
}

std::vector<WindowInfo> list_windows(WindowSystem& windows, ProcessSystem& processes, ListingCache& cache,
                                     std::span<const std::string> also_excluded) {
  std::vector<WindowInfo> listed;
  ListingCache asked;
  Screening screening(windows, processes, cache, also_excluded, &asked);
  for (const WindowHandle window : windows.top_level_windows()) {
    auto screened = screening.screen(window);
    if (screened.verdict == WindowVerdict::Listed) listed.push_back(std::move(screened.info));
  }
  cache = std::move(asked);
  return listed;
}

WindowTracker create_tracker(WindowSystem& windows, ProcessSystem& processes,
                             std::vector<std::string> excluded_processes) {
  ListingCache one_off;
  WindowTracker tracker;
  tracker.excluded_processes = std::move(excluded_processes);
  tracker.window_map = listing_map(list_windows(windows, processes, one_off, tracker.excluded_processes));
  return tracker;
}

std::vector<WindowChange> diff_windows(WindowTracker& tracker, WindowSystem& windows, ProcessSystem& processes,
                                       MonotonicInstant now) {
  auto current = listing_map(list_windows(windows, processes, tracker.listing_cache, tracker.excluded_processes));
  std::vector<WindowChange> changes;

  for (const auto& [hwnd, info] : tracker.window_map) {
    if (!current.contains(hwnd)) changes.emplace_back(Removed{hwnd});
  }
  for (const auto& [hwnd, info] : current) {
    const auto previous = tracker.window_map.find(hwnd);
    if (previous == tracker.window_map.end()) {
      if (info.elevated) mark_out_of_reach(tracker, hwnd);
      changes.emplace_back(Added{info});
    } else if (previous->second.title != info.title) {
      tracker.change_times.insert_or_assign(hwnd, now);
      changes.emplace_back(TitleChanged{hwnd, info.title});
    }
  }
  std::erase_if(tracker.change_times, [&](const auto& entry) { return !current.contains(entry.first); });
  std::erase_if(tracker.out_of_reach, [&](WindowHandle window) { return !current.contains(window); });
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

/*
 * Carries the desktop from one group to another: the next, previous and by-index entry points just
 * pick an id, and switch_to_group does the minimising, restoring and bookkeeping. Two pieces of
 * tracker state outlive a switch. minimise_requested holds windows told to minimise that may not
 * report it yet, and given_foreground records the window chosen and the others restored.
 * settle_switch uses up that second record, so it has to run after the switch it judges.
 */
#include "desktop/group_switching.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace tessaron {
namespace {

const TrackedGroup* find_group(const WindowTracker& tracker, const GroupId& id) {
  const auto it = std::ranges::find(tracker.groups, id, &TrackedGroup::id);
  return it == tracker.groups.end() ? nullptr : &*it;
}

std::optional<std::size_t> active_position(const WindowTracker& tracker) {
  if (!tracker.active_group) return std::nullopt;
  const auto it = std::ranges::find(tracker.groups, *tracker.active_group, &TrackedGroup::id);
  if (it == tracker.groups.end()) return std::nullopt;
  return static_cast<std::size_t>(it - tracker.groups.begin());
}

enum class Direction { Next, Previous };

// With three groups, Next from position 2 wraps to 0 and Previous from 0 wraps to 2. Without a
// usable active position the target stays 0 in both directions.
void switch_relative(WindowTracker& tracker, WindowActivation& desktop, Direction direction) {
  const auto count = tracker.groups.size();
  if (count == 0) return;
  std::size_t target = 0;
  if (const auto k = active_position(tracker)) {
    target = direction == Direction::Next ? (*k + 1 == count ? 0 : *k + 1) : (*k == 0 ? count - 1 : *k - 1);
  }
  const GroupId id = tracker.groups[target].id;
  switch_to_group(tracker, desktop, id);
}

}  // namespace

std::optional<WindowHandle> last_active_window(const WindowTracker& tracker, const TrackedGroup& group) {
  const auto in_reach = [&](const WindowInfo& window) { return !tracker.out_of_reach.contains(window.hwnd); };
  // remove_window leaves last_active alone, so the remembered handle may belong to a window that
  // has gone; it counts only if the group still lists it.
  if (const auto last = tracker.last_active.find(group.id); last != tracker.last_active.end()) {
    const auto found = std::ranges::find(group.windows, last->second, &WindowInfo::hwnd);
    if (found != group.windows.end() && in_reach(*found)) return last->second;
  }
  const auto first = std::ranges::find_if(group.windows, in_reach);
  if (first == group.windows.end()) return std::nullopt;
  return first->hwnd;
}

void switch_to_group(WindowTracker& tracker, WindowActivation& desktop, const GroupId& id) {
  // When the id is already the active group, its windows are minimised here and restored below,
  // because their entries in minimise_requested make bring_back restore them.
  if (tracker.active_group) {
    if (const auto* previous = find_group(tracker, *tracker.active_group)) {
      // SW_MINIMIZE would activate whatever window lies next in the z-order.
      for (const auto& window : previous->windows) {
        if (tracker.out_of_reach.contains(window.hwnd)) continue;
        if (!desktop.show_window(window.hwnd, ShowCommand::MinimizeNoActivate)) {
          mark_out_of_reach(tracker, window.hwnd);
          continue;
        }
        tracker.minimise_requested.insert(window.hwnd);
      }
    }
  }
  if (const auto* next = find_group(tracker, id)) {
    const auto front = last_active_window(tracker, *next);
    std::vector<WindowHandle> restored;
    // False means the restore was refused. A window that is merely raised stays out of `restored`,
    // so settle_switch will not take the foreground back from it.
    const auto bring_back = [&](WindowHandle window) -> bool {
      // A minimise asked for a moment ago counts, though the window may not
      // show it yet. A window that is not minimised is only raised: showing
      // it would give a maximised or snapped window its normal size again.
      const bool requested = tracker.minimise_requested.erase(window) > 0;
      if (requested || desktop.is_minimized(window)) {
        if (!desktop.show_window(window, ShowCommand::Restore)) {
          mark_out_of_reach(tracker, window);
          return false;
        }
        restored.push_back(window);
      }
      desktop.raise_window(window);
      return true;
    };
    // The others go first, so the front window is raised last and ends up above them.
    for (const auto& window : next->windows) {
      if (window.hwnd != front && !tracker.out_of_reach.contains(window.hwnd)) bring_back(window.hwnd);
    }
    if (front && bring_back(*front)) {
      // The restore's own activation runs in the window's program, which may
      // not take the foreground; this process may, just now.
      desktop.set_foreground_window(*front);
      tracker.last_active.insert_or_assign(id, *front);
      // bring_back may have listed the front window too. It is taken out because its being in
      // front is the wanted result, not something for settle_switch to undo.
      std::erase(restored, *front);
      tracker.given_foreground = WindowTracker::GivenForeground{*front, std::move(restored)};
    }
  }
  tracker.active_group = id;
  tracker.unread.insert_or_assign(id, false);
}

std::optional<WindowHandle> settle_switch(WindowTracker& tracker, WindowActivation& desktop,
                                          std::optional<WindowHandle> foreground) {
  // Taking the record out limits the correction to one call per switch, so a window the person
  // picks later keeps the foreground. If a switch chose 10 and also restored 11 and 12, a
  // foreground of 12 is given back to 10, while 40 is left alone.
  const auto given = std::exchange(tracker.given_foreground, std::nullopt);
  if (!given || !foreground || std::ranges::find(given->restored, *foreground) == given->restored.end()) {
    return foreground;
  }
  if (!desktop.set_foreground_window(given->window)) return foreground;
  return given->window;
}

void switch_to_index(WindowTracker& tracker, WindowActivation& desktop, std::size_t n) {
  if (n >= tracker.groups.size()) return;
  const GroupId id = tracker.groups[n].id;
  switch_to_group(tracker, desktop, id);
}

void switch_next_group(WindowTracker& tracker, WindowActivation& desktop) {
  switch_relative(tracker, desktop, Direction::Next);
}

void switch_previous_group(WindowTracker& tracker, WindowActivation& desktop) {
  switch_relative(tracker, desktop, Direction::Previous);
}

void activate_window(WindowActivation& desktop, WindowHandle window) {
  if (desktop.is_minimized(window)) desktop.show_window(window, ShowCommand::Restore);
  desktop.set_foreground_window(window);
}

}  // namespace tessaron

#pragma once
// The worker's model of the desktop: the windows of its last listing and the
// groups it files them into. One worker thread owns one tracker; nothing of it
// crosses to the shelf, which gets a GroupsSnapshot (core/records.h) instead.
// It lives in desktop/ because the code that reads and changes it (listing,
// grouping, switching) is here, below the worker that holds it.

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/clock.h"
#include "core/group_id.h"
#include "core/records.h"

namespace tessaron {

// One switchable top-level window from one enumeration.
struct WindowInfo {
  std::string title;         // never empty
  std::string process_name;  // executable file name as the system reports it; never empty
  WindowHandle hwnd = 0;
  ProcessId pid = 0;
  // As the listing found it; a change of it alone changes nothing in the groups.
  bool minimised = false;
  // Its program runs as administrator while this one does not: the system
  // keeps us from minimising or restoring it.
  bool elevated = false;

  friend bool operator==(const WindowInfo&, const WindowInfo&) = default;
};

// What a listing keeps of a process while it owns a window.
struct ProcessFacts {
  std::string name;       // the executable's file name; empty when it could not be resolved
  bool elevated = false;  // runs as administrator while this program does not
  friend bool operator==(const ProcessFacts&, const ProcessFacts&) = default;
};

// What one listing hands the next, so each process and frame is asked about
// once while it owns a window. Failures are kept too. A listing forgets every
// process and frame it did not meet: the system gives an ended process's id
// to new ones, which must be asked again, and the cache must not grow for days.
struct ListingCache {
  std::unordered_map<ProcessId, ProcessFacts> processes;
  // A store app's frame window -> the process of the app it shows, as last
  // found; 0 when none was found.
  std::unordered_map<WindowHandle, ProcessId> frame_apps;
  friend bool operator==(const ListingCache&, const ListingCache&) = default;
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
  ListingCache listing_cache;
  // The person's own exclusions ("Excluded processes", fullscreen_rules),
  // never listed, as the built-in ones.
  std::vector<std::string> excluded_processes;
  std::unordered_map<GroupId, bool> unread;
  std::optional<GroupId> active_group;
  // Windows a switch asked to minimise, until a listing sees them minimised
  // or a switch brings them back. The system carries the request out when the
  // window's program next takes its messages, so until then the window may
  // not report itself minimised.
  std::unordered_set<WindowHandle> minimise_requested;
  // The window of each group that was last in the foreground; a switch gives
  // it the keyboard again.
  std::unordered_map<GroupId, WindowHandle> last_active;
  // The window the last switch gave the foreground, and the other windows it
  // restored, until the next poll has looked at the foreground.
  struct GivenForeground {
    WindowHandle window = 0;
    std::vector<WindowHandle> restored;
  };
  std::optional<GivenForeground> given_foreground;
  // Windows a switch leaves where they are: their programs run as
  // administrator, or the system refused to show or minimise them.
  std::unordered_set<WindowHandle> out_of_reach;
  // Those found out of reach since the worker last looked, for its log.
  std::vector<WindowHandle> newly_out_of_reach;
};

// From now on a switch leaves the window where it is; the worker logs it once.
void mark_out_of_reach(WindowTracker& tracker, WindowHandle window);

}  // namespace tessaron

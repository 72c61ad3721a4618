#pragma once
// The desktop's switchable top-level windows, and what changed between two listings.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/records.h"
#include "desktop/window_tracker.h"
#include "platform/process_system.h"
#include "platform/window_system.h"

namespace tessaron {

// The process that draws the frames of store apps (Calculator, Photos,
// Settings): a window of it is named after the app it shows.
inline constexpr std::string_view kFrameHostProcess = "ApplicationFrameHost.exe";

// System and shell executables whose windows are never listed (matched ASCII
// case-insensitively against the whole name).
inline constexpr std::array<std::string_view, 22> kExcludedProcesses = {
    "tessaron.exe",
    "SearchUI.exe",
    "ShellExperienceHost.exe",
    "PeopleExperienceHost.exe",
    "LockApp.exe",
    "StartMenuExperienceHost.exe",
    "SearchApp.exe",
    "SearchHost.exe",
    "search.exe",
    "ScreenClippingHost.exe",
    "TextInputHost.exe",
    "dwm.exe",
    "csrss.exe",
    "winlogon.exe",
    "fontdrvhost.exe",
    "sihost.exe",
    "taskhostw.exe",
    "ctfmon.exe",
    "WidgetService.exe",
    "Widgets.exe",
    "PhoneExperienceHost.exe",
    "MicrosoftEdgeUpdate.exe",
};

bool is_excluded_process(std::string_view process_name);
// The same, or one of the person's `also_excluded`, compared the same way.
bool is_excluded_process(std::string_view process_name, std::span<const std::string> also_excluded);

// Why a window is or is not listed: the first test it fails, in test order.
// The tests are the taskbar's: what it has no button for is not listed.
enum class WindowVerdict {
  Listed,
  NotShown,         // without WS_VISIBLE (a minimised window keeps it; one hidden to the tray does not)
  ChildOrTool,      // WS_CHILD or WS_EX_TOOLWINDOW
  Owned,            // owned by another window (a dialog, a palette), without WS_EX_APPWINDOW
  NoActivate,       // WS_EX_NOACTIVATE (an on-screen keyboard, a notification), without WS_EX_APPWINDOW
  Desktop,          // the desktop's own windows: "Program Manager", the shell's WorkerW windows
  Cloaked,          // on another virtual desktop, or a suspended store app
  UnknownProcess,   // the owning process's name could not be resolved
  EmptyFrame,       // a store app's frame in which no app was found
  ExcludedProcess,  // a system or shell executable, or one the person excluded
  Untitled,         // no title text
};

struct ScreenedWindow {
  WindowVerdict verdict = WindowVerdict::NotShown;
  WindowInfo info;  // filled only when listed
};

// GetWindowTextW is given this many UTF-16 units: longer titles are cut.
inline constexpr std::size_t kTitleCapacity = 512;

// Runs the filter on one window; resolves and caches the owner's facts on a cache miss.
ScreenedWindow screen_window(WindowSystem& windows, ProcessSystem& processes, ListingCache& cache, WindowHandle window,
                             std::span<const std::string> also_excluded = {});

// Every window that passes the filter, in the order the system reports them.
// The cache keeps only the processes and frames this listing asked about.
std::vector<WindowInfo> list_windows(WindowSystem& windows, ProcessSystem& processes, ListingCache& cache,
                                     std::span<const std::string> also_excluded = {});

// One difference between two listings.
struct Removed {
  WindowHandle hwnd = 0;
  friend bool operator==(const Removed&, const Removed&) = default;
};
struct TitleChanged {
  WindowHandle hwnd = 0;
  std::string title;
  friend bool operator==(const TitleChanged&, const TitleChanged&) = default;
};
struct Added {
  WindowInfo window;
  friend bool operator==(const Added&, const Added&) = default;
};
using WindowChange = std::variant<Removed, TitleChanged, Added>;

// A tracker holding one listing of the desktop (made with a cache of its own,
// thrown away afterwards), no groups and no active group. Its listings leave
// out `excluded_processes` from then on.
WindowTracker create_tracker(WindowSystem& windows, ProcessSystem& processes,
                             std::vector<std::string> excluded_processes = {});

// Lists the windows with the tracker's process-name cache, compares them with
// the tracker's previous listing and makes them the tracker's listing. Removed
// changes come first; a title change stamps the window's change time with `now`.
// A minimise request the listing finds carried out is forgotten. A new window
// of a program run as administrator is out of the switch's reach.
std::vector<WindowChange> diff_windows(WindowTracker& tracker, WindowSystem& windows, ProcessSystem& processes,
                                       MonotonicInstant now);

}  // namespace tessaron

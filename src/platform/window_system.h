#pragma once
// Queries on the desktop's top-level windows: the primitives behind listing,
// filtering, the full-screen test and the search for our own shelf window.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/records.h"

namespace tessaron {

inline constexpr std::uint32_t kStyleChild = 0x40000000;         // WS_CHILD
inline constexpr std::uint32_t kStyleMinimize = 0x20000000;      // WS_MINIMIZE
inline constexpr std::uint32_t kStyleVisible = 0x10000000;       // WS_VISIBLE
inline constexpr std::uint32_t kStyleCaption = 0x00C00000;       // WS_CAPTION (WS_BORDER | WS_DLGFRAME)
inline constexpr std::uint32_t kExStyleTopmost = 0x00000008;     // WS_EX_TOPMOST
inline constexpr std::uint32_t kExStyleToolWindow = 0x00000080;  // WS_EX_TOOLWINDOW
inline constexpr std::uint32_t kExStyleAppWindow = 0x00040000;   // WS_EX_APPWINDOW
inline constexpr std::uint32_t kExStyleNoActivate = 0x08000000;  // WS_EX_NOACTIVATE

class WindowSystem {
 public:
  WindowSystem() = default;
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;
  virtual ~WindowSystem() = default;

  // Every top-level window in the order EnumWindows reports them. A failure of the
  // enumeration itself yields whatever was gathered before it.
  virtual std::vector<WindowHandle> top_level_windows() = 0;

  virtual bool is_visible(WindowHandle window) = 0;               // IsWindowVisible
  virtual bool is_minimized(WindowHandle window) = 0;             // IsIconic
  virtual std::uint32_t style(WindowHandle window) = 0;           // GWL_STYLE, 0 on failure
  virtual std::uint32_t extended_style(WindowHandle window) = 0;  // GWL_EXSTYLE, 0 on failure
  // DWMWA_CLOAKED, or nothing when the attribute cannot be read.
  virtual std::optional<std::uint32_t> cloaked(WindowHandle window) = 0;
  // GetWindow(GW_OWNER): the window that owns this one, or nothing.
  virtual std::optional<WindowHandle> owner(WindowHandle window) = 0;
  // GetWindowThreadProcessId; 0 when the window is gone.
  virtual ProcessId process_id(WindowHandle window) = 0;
  // The title the system keeps for the window (InternalGetWindowText, which,
  // unlike GetWindowTextW on a window of this process, never waits for the
  // window's thread), into a buffer of `capacity` units (terminator included):
  // the units it reported, empty when it reported 0 or less.
  virtual std::u16string title(WindowHandle window, std::size_t capacity) = 0;
  // Whether the window's thread takes a message within a short wait
  // (SendMessageTimeoutW with WM_NULL and SMTO_ABORTIFHUNG): false for a
  // window that stopped pumping, or is gone. Calls that wait for the window's
  // thread, such as painting it, are made only after this.
  virtual bool answers_messages(WindowHandle window) = 0;
  // GetWindowRect, or nothing on failure.
  virtual std::optional<Rect> window_rect(WindowHandle window) = 0;
  // The rectangle the window has when restored (GetWindowPlacement's
  // rcNormalPosition, in workspace coordinates, so only its size is the
  // screen's), which a minimised window keeps; nothing on failure.
  virtual std::optional<Rect> restored_rect(WindowHandle window) = 0;
  // GetForegroundWindow, or nothing when no window is in the foreground.
  virtual std::optional<WindowHandle> foreground_window() = 0;
  // The desktop itself or the shell's wallpaper window (GetDesktopWindow,
  // GetShellWindow, class "Progman" or "WorkerW"): it covers the monitor, and
  // is in the foreground when nothing else is, but is no full-screen program.
  virtual bool is_desktop(WindowHandle window) = 0;
  // GetCurrentProcessId.
  virtual ProcessId current_process_id() = 0;
  // The process of the frame's child window of class "Windows.UI.Core.CoreWindow"
  // (FindWindowExW): the store app a frame window shows, or nothing.
  virtual std::optional<ProcessId> core_window_process(WindowHandle frame) = 0;
  // The window's application id (SHGetPropertyStoreForWindow,
  // PKEY_AppUserModel_ID), or nothing when it has none or cannot be read.
  virtual std::optional<std::u16string> app_id(WindowHandle window) = 0;
};

}  // namespace tessaron

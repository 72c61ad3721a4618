#pragma once
// Actions that change the desktop: showing, minimising, raising and activating windows.

#include "core/records.h"

namespace tessaron {

enum class ShowCommand {
  Minimize,            // SW_MINIMIZE: activates the next top-level window in the z-order
  MinimizeNoActivate,  // SW_SHOWMINNOACTIVE: minimised, nothing else activated
  Restore,             // SW_RESTORE
  ShowNoActivate,      // SW_SHOWNOACTIVATE
};

class WindowActivation {
 public:
  WindowActivation() = default;
  WindowActivation(const WindowActivation&) = delete;
  WindowActivation& operator=(const WindowActivation&) = delete;
  virtual ~WindowActivation() = default;

  virtual bool is_minimized(WindowHandle window) = 0;  // IsIconic
  // ShowWindowAsync: false when the system refused it (a window of a program
  // with higher rights than ours, or one that is gone).
  virtual bool show_window(WindowHandle window, ShowCommand command) = 0;
  // To the top of the z-order without activating it, its size and state kept
  // (SetWindowPos with HWND_TOP, without waiting for the window's thread).
  virtual void raise_window(WindowHandle window) = 0;
  // SetForegroundWindow: false when the system refused it.
  virtual bool set_foreground_window(WindowHandle window) = 0;
};

}  // namespace tessaron

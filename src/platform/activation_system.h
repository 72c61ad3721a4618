#pragma once
// Actions that change the desktop: showing, minimising and activating windows.

#include "core/records.h"

namespace tessaron {

enum class ShowCommand {
  Minimize,        // SW_MINIMIZE
  Restore,         // SW_RESTORE
  ShowNoActivate,  // SW_SHOWNOACTIVATE
};

class WindowActivation {
 public:
  WindowActivation() = default;
  WindowActivation(const WindowActivation&) = delete;
  WindowActivation& operator=(const WindowActivation&) = delete;
  virtual ~WindowActivation() = default;

  virtual bool is_minimized(WindowHandle window) = 0;  // IsIconic
  virtual void show_window(WindowHandle window, ShowCommand command) = 0;
  virtual void set_foreground_window(WindowHandle window) = 0;
};

}  // namespace tessaron

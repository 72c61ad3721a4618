#pragma once
// The shell's bars through SHAppBarMessage, and the procedure on the shelf
// window that hears the shell's notices about them.

#include <functional>

#include "platform/app_bar.h"

namespace tessaron {

class Win32AppBarHost final : public AppBarHost {
 public:
  bool add(WindowHandle bar) override;
  Rect query_position(WindowHandle bar, DockPosition edge, Rect proposed) override;
  Rect set_position(WindowHandle bar, DockPosition edge, Rect rect) override;
  bool set_auto_hide(WindowHandle bar, DockPosition edge, Rect monitor, bool on) override;
  void remove(WindowHandle bar) override;
};

// What the shell tells a bar.
struct AppBarNotices {
  // ABN_POSCHANGED: the taskbar or another bar moved; ask for the strip again.
  std::function<void()> positions_changed;
  // ABN_FULLSCREENAPP: a full-screen window opened or closed somewhere.
  std::function<void()> full_screen_changed;
};

// Subclasses `bar` so that the shell's notices reach `notices`, and tells the
// shell of the bar's activation and moves, as a bar must. `notices` must stay
// alive until the window ends. Call on the window's thread.
bool install_app_bar_procedure(WindowHandle bar, const AppBarNotices& notices);

}  // namespace tessaron

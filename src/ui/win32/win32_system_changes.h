#pragma once
// Changes of the system the host's windows hear about. A window that moved to
// a display of another scale hears WM_DPICHANGED, an event of its own. A
// change of the displays (WM_DISPLAYCHANGE) or a compositor restart
// (WM_DWMCOMPOSITIONCHANGED) reaches every top-level window, so the relay
// gathers what its windows heard and the runtime is told once per change.

#include <windows.h>

#include <optional>
#include <vector>

#include "ui/events.h"
#include "ui/window.h"

namespace tessaron::ui {

// A window's WM_DPICHANGED: its new scale and the rectangle the system suggests.
ScaleChanged scale_change(WPARAM wp, LPARAM lp);

class SystemChangeRelay {
 public:
  // `notice` is the message posted to the host's window when a change is
  // first heard; the host answers it with take().
  explicit SystemChangeRelay(UINT notice) : notice_(notice) {}

  // Notes WM_DISPLAYCHANGE or WM_DWMCOMPOSITIONCHANGED heard by `window`,
  // posting the notice to `host_window` unless one is on its way; other
  // messages are none of its business.
  void hear(UINT msg, WindowId window, HWND host_window);
  // The changes heard since the last call, each as an event of the last
  // window that heard it.
  std::vector<WindowEvent> take();

 private:
  UINT notice_;
  std::optional<WindowId> displays_;
  std::optional<WindowId> composition_;
};

}  // namespace tessaron::ui

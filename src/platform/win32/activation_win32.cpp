#include <windows.h>

#include "core/win32/handles.h"
#include "platform/win32/desktop_win32.h"

namespace tessaron {

bool Win32WindowActivation::is_minimized(WindowHandle window) { return IsIconic(win32::to_hwnd(window)) != FALSE; }

bool Win32WindowActivation::show_window(WindowHandle window, ShowCommand command) {
  int show = SW_SHOWNOACTIVATE;
  switch (command) {
    case ShowCommand::Minimize: show = SW_MINIMIZE; break;
    case ShowCommand::MinimizeNoActivate: show = SW_SHOWMINNOACTIVE; break;
    case ShowCommand::Restore: show = SW_RESTORE; break;
    case ShowCommand::ShowNoActivate: show = SW_SHOWNOACTIVATE; break;
  }
  // ShowWindow waits for the window's thread to carry the command out; a
  // program that stopped answering would stall the worker with it.
  return ShowWindowAsync(win32::to_hwnd(window), show) != FALSE;
}

void Win32WindowActivation::raise_window(WindowHandle window) {
  // Asynchronous for the same reason as the show commands.
  SetWindowPos(win32::to_hwnd(window), HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

bool Win32WindowActivation::set_foreground_window(WindowHandle window) {
  return SetForegroundWindow(win32::to_hwnd(window)) != FALSE;
}

}  // namespace tessaron

/*
 * Registers a window with the shell as a bar, settles its place at a screen edge and turns the
 * shell's callback messages into function calls. Each request fills a fresh APPBARDATA that names
 * the bar by its window handle, so the host keeps no state. Adding a bar tells the shell which
 * message to send, and the subclass procedure listens for that same message, so notices reach the
 * callbacks only while the bar is added and the procedure installed.
 */
#include "platform/win32/app_bar_win32.h"

#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shellapi.h>

#include "core/win32/handles.h"

namespace tessaron {
namespace {

// The bar's callback message, which carries the shell's notices.
constexpr UINT kAppBarMessage = WM_APP + 0x40;
constexpr UINT_PTR kAppBarSubclassId = 2;

// Top leaves the switch and shares the final return with any value outside the enumeration.
UINT shell_edge_of(DockPosition dock) {
  switch (dock) {
    case DockPosition::Left: return ABE_LEFT;
    case DockPosition::Right: return ABE_RIGHT;
    case DockPosition::Top: break;
  }
  return ABE_TOP;
}

APPBARDATA data_for(WindowHandle bar) {
  APPBARDATA data{};
  data.cbSize = sizeof(data);
  data.hWnd = win32::to_hwnd(bar);
  return data;
}

// RECT holds right and bottom edges where Rect holds a size: x 10 with width 100 becomes right
// 110, and the overload below subtracts to get 100 back.
RECT rect_of(const Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }
Rect rect_of(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// The shell writes its answer into the same record, so the rectangle returned may differ from the
// one proposed.
Rect position_message(DWORD message, WindowHandle bar, DockPosition edge, Rect rect) {
  APPBARDATA data = data_for(bar);
  data.uEdge = shell_edge_of(edge);
  data.rc = rect_of(rect);
  SHAppBarMessage(message, &data);
  return rect_of(data.rc);
}

LRESULT CALLBACK app_bar_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  const auto& notices = *reinterpret_cast<const AppBarNotices*>(data);
  switch (message) {
    case kAppBarMessage:
      if (wparam == ABN_POSCHANGED && notices.positions_changed) notices.positions_changed();
      if (wparam == ABN_FULLSCREENAPP && notices.full_screen_changed) notices.full_screen_changed();
      return 0;
    // This case and the next break instead of returning, so the window still gets its normal
    // handling after the shell is told.
    case WM_ACTIVATE: {
      APPBARDATA bar = data_for(win32::from_hwnd(hwnd));
      SHAppBarMessage(ABM_ACTIVATE, &bar);
      break;
    }
    case WM_WINDOWPOSCHANGED: {
      APPBARDATA bar = data_for(win32::from_hwnd(hwnd));
      SHAppBarMessage(ABM_WINDOWPOSCHANGED, &bar);
      break;
    }
    default: break;
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

}  // namespace

bool Win32AppBarHost::add(WindowHandle bar) {
  APPBARDATA data = data_for(bar);
  data.uCallbackMessage = kAppBarMessage;
  return SHAppBarMessage(ABM_NEW, &data) != FALSE;
}

Rect Win32AppBarHost::query_position(WindowHandle bar, DockPosition edge, Rect proposed) {
  return position_message(ABM_QUERYPOS, bar, edge, proposed);
}

Rect Win32AppBarHost::set_position(WindowHandle bar, DockPosition edge, Rect rect) {
  return position_message(ABM_SETPOS, bar, edge, rect);
}

bool Win32AppBarHost::set_auto_hide(WindowHandle bar, DockPosition edge, Rect monitor, bool on) {
  APPBARDATA data = data_for(bar);
  data.uEdge = shell_edge_of(edge);
  data.rc = rect_of(monitor);
  data.lParam = on ? TRUE : FALSE;
  return SHAppBarMessage(ABM_SETAUTOHIDEBAREX, &data) != FALSE;
}

void Win32AppBarHost::remove(WindowHandle bar) {
  APPBARDATA data = data_for(bar);
  SHAppBarMessage(ABM_REMOVE, &data);
}

bool install_app_bar_procedure(WindowHandle bar, const AppBarNotices& notices) {
  // Installing again on the same window replaces the notices pointer, because the procedure and id
  // together identify the subclass.
  return SetWindowSubclass(win32::to_hwnd(bar), app_bar_procedure, kAppBarSubclassId,
                           reinterpret_cast<DWORD_PTR>(&notices)) != FALSE;
}

}  // namespace tessaron

/*
 * Serves a shelf drag: it reads the cursor, finds the nearest monitor and manages the translucent
 * windows that mark landing places. Cursor and monitor questions go on to other services. A zone
 * is created hidden, then shown, lit and hidden through the handle that creation returned. Every
 * zone paints the same solid colour, and only its opacity tells a lit one from the rest.
 */
#include "platform/win32/drag_desktop_win32.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "core/win32/handles.h"
#include "platform/desktop_text.h"
#include "platform/win32/system_error.h"

namespace tessaron {
namespace {

constexpr wchar_t kZoneClass[] = L"TessaronSnap";
constexpr BYTE kZoneAlpha = 140;
constexpr BYTE kLitZoneAlpha = 230;                  // the zone the shelf would land in
constexpr COLORREF kZoneColour = RGB(74, 158, 255);  // #4A9EFF

using win32::from_hwnd;
using win32::to_hwnd;

LRESULT CALLBACK zone_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    const win32::PaintSession session(hwnd);
    const win32::UniqueBrush fill(CreateSolidBrush(kZoneColour));
    if (session.dc() != nullptr && fill) FillRect(session.dc(), &session.dirty(), fill.get());
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The zone class is registered on first use, once per process; a failure shows up as a failed creation.
void register_zone_class() {
  // A static local is initialised once even when threads race here, and a failed registration is
  // not tried again.
  static const bool registered = [] {
    WNDCLASSW zone_class{};
    zone_class.lpfnWndProc = zone_procedure;
    zone_class.hInstance = GetModuleHandleW(nullptr);
    zone_class.lpszClassName = kZoneClass;
    return RegisterClassW(&zone_class) != 0;
  }();
  (void)registered;
}

}  // namespace

std::optional<Point> Win32DragDesktop::cursor_position() { return cursor_.cursor_position(); }

std::optional<DisplayMonitor> Win32DragDesktop::monitor_bounds_near(Point point) {
  return monitors_.monitor_near(point);
}

Result<WindowHandle> Win32DragDesktop::create_snap_zone(Rect bounds) {
  register_zone_class();
  // Without WS_VISIBLE the zone stays hidden until show_snap_zone, and WS_EX_NOACTIVATE keeps a
  // click on it from taking the foreground.
  HWND zone = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kZoneClass, nullptr,
                              WS_POPUP, bounds.x, bounds.y, bounds.width, bounds.height, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (zone == nullptr) return Error{system_error_text(GetLastError())};
  // A layered window does not appear until its attributes are set, so this must come before the
  // first show; 140 of 255 is about 55 percent opaque.
  SetLayeredWindowAttributes(zone, 0, kZoneAlpha, LWA_ALPHA);
  return from_hwnd(zone);
}

void Win32DragDesktop::show_snap_zone(WindowHandle zone, Rect bounds) {
  // Bounds are applied on each show, so an existing zone can move to another place without being
  // made again.
  SetWindowPos(to_hwnd(zone), HWND_TOPMOST, bounds.x, bounds.y, bounds.width, bounds.height,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void Win32DragDesktop::hide_snap_zone(WindowHandle zone) { ShowWindow(to_hwnd(zone), SW_HIDE); }

Size Win32DragDesktop::drag_box() { return {GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG)}; }

void Win32DragDesktop::light_snap_zone(WindowHandle zone, bool lit) {
  // Only the opacity changes, to 230 of 255 or about 90 percent when lit; position and visibility
  // stay as they were.
  SetLayeredWindowAttributes(to_hwnd(zone), 0, lit ? kLitZoneAlpha : kZoneAlpha, LWA_ALPHA);
}

}  // namespace tessaron

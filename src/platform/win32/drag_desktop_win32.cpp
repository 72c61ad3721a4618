#include "platform/win32/drag_desktop_win32.h"

#include <windows.h>

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "platform/desktop_text.h"
#include "platform/win32/system_error.h"

namespace tessaron {
namespace {

constexpr wchar_t kZoneClass[] = L"TessaronSnap";
constexpr BYTE kZoneAlpha = 140;
constexpr COLORREF kZoneColour = RGB(74, 158, 255);  // #4A9EFF

HWND to_hwnd(WindowHandle handle) { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle)); }
WindowHandle from_hwnd(HWND hwnd) { return static_cast<WindowHandle>(reinterpret_cast<std::intptr_t>(hwnd)); }

// Brush and paint session released on every path out of WM_PAINT.
struct PaintSession {
  explicit PaintSession(HWND hwnd) : hwnd(hwnd) { dc = BeginPaint(hwnd, &paint); }
  ~PaintSession() { EndPaint(hwnd, &paint); }
  PaintSession(const PaintSession&) = delete;
  PaintSession& operator=(const PaintSession&) = delete;
  HWND hwnd;
  PAINTSTRUCT paint{};
  HDC dc = nullptr;
};

struct SolidBrush {
  explicit SolidBrush(COLORREF colour) : brush(CreateSolidBrush(colour)) {}
  ~SolidBrush() {
    if (brush != nullptr) DeleteObject(brush);
  }
  SolidBrush(const SolidBrush&) = delete;
  SolidBrush& operator=(const SolidBrush&) = delete;
  HBRUSH brush;
};

LRESULT CALLBACK zone_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PaintSession session(hwnd);
    SolidBrush fill(kZoneColour);
    if (session.dc != nullptr && fill.brush != nullptr) FillRect(session.dc, &session.paint.rcPaint, fill.brush);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The zone class is registered on first use, once per process; a failure shows up as a failed creation.
void register_zone_class() {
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

std::optional<Point> Win32DragDesktop::cursor_position() {
  POINT point{};
  if (!GetCursorPos(&point)) return std::nullopt;
  return Point{point.x, point.y};
}

std::optional<Rect> Win32DragDesktop::monitor_bounds_near(Point point) {
  HMONITOR monitor = MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) return std::nullopt;
  const auto& r = info.rcMonitor;  // the full bounds, not the work area
  return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Result<WindowHandle> Win32DragDesktop::create_snap_zone(Rect bounds) {
  register_zone_class();
  HWND zone = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kZoneClass, nullptr,
                              WS_POPUP, bounds.x, bounds.y, bounds.width, bounds.height, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (zone == nullptr) return Error{system_error_text(GetLastError())};
  SetLayeredWindowAttributes(zone, 0, kZoneAlpha, LWA_ALPHA);
  return from_hwnd(zone);
}

void Win32DragDesktop::show_snap_zone(WindowHandle zone, Rect bounds) {
  SetWindowPos(to_hwnd(zone), HWND_TOPMOST, bounds.x, bounds.y, bounds.width, bounds.height,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void Win32DragDesktop::hide_snap_zone(WindowHandle zone) { ShowWindow(to_hwnd(zone), SW_HIDE); }

}  // namespace tessaron

#include <windows.h>

#include "core/win32/handles.h"
#include "platform/win32/desktop_win32.h"

namespace tessaron {
namespace {

std::optional<Rect> monitor_rect(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof(MONITORINFO);
  if (!GetMonitorInfoW(monitor, &info)) return std::nullopt;
  const RECT& r = info.rcMonitor;
  return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  if (const auto rect = monitor_rect(monitor)) reinterpret_cast<std::vector<Rect>*>(list)->push_back(*rect);
  return TRUE;
}

}  // namespace

std::vector<Rect> Win32MonitorSystem::display_monitors() {
  std::vector<Rect> monitors;
  EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

std::optional<Rect> Win32MonitorSystem::monitor_of_window(WindowHandle window) {
  const HMONITOR monitor = MonitorFromWindow(win32::to_hwnd(window), MONITOR_DEFAULTTONEAREST);
  if (!monitor) return std::nullopt;
  return monitor_rect(monitor);
}

std::optional<Rect> Win32MonitorSystem::monitor_near(Point point) {
  const HMONITOR monitor = MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONEAREST);
  if (!monitor) return std::nullopt;
  return monitor_rect(monitor);
}

}  // namespace tessaron

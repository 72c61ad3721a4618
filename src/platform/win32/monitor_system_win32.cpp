/*
 * Describes monitors by their bounds, DPI and primary flag, whether by enumerating them all or by
 * finding the one nearest to a point. For a window only the bounds are returned. Each route reads
 * the monitor through monitor_info, so a monitor that cannot be queried is left out or gives
 * nullopt.
 */
#include <windows.h>

#include <shellscalingapi.h>

#include "core/win32/handles.h"
#include "platform/win32/desktop_win32.h"

namespace tessaron {
namespace {

std::optional<MONITORINFO> monitor_info(HMONITOR monitor) {
  MONITORINFO info{};
  // GetMonitorInfoW fails unless the size is set beforehand.
  info.cbSize = sizeof(MONITORINFO);
  if (!GetMonitorInfoW(monitor, &info)) return std::nullopt;
  return info;
}

Rect rect_of(const MONITORINFO& info) {
  const RECT& r = info.rcMonitor;
  // A monitor from left 1920 to right 4480 becomes x 1920 with width 2560.
  return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The monitor's effective DPI (what its scaling setting makes it), or 96 when
// the system cannot say (before Windows 8.1 there is no per-monitor DPI).
std::uint32_t monitor_dpi(HMONITOR monitor) {
  UINT dpi_x = 0;
  UINT dpi_y = 0;
  // The horizontal value stands for both directions, since Windows reports the two as equal.
  // Scaling of 150 percent gives 144.
  if (GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y) != S_OK || dpi_x == 0) return kBaseDpi;
  return dpi_x;
}

std::optional<DisplayMonitor> display_monitor(HMONITOR monitor) {
  const auto info = monitor_info(monitor);
  if (!info) return std::nullopt;
  return DisplayMonitor{rect_of(*info), monitor_dpi(monitor), (info->dwFlags & MONITORINFOF_PRIMARY) != 0};
}

BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  if (const auto found = display_monitor(monitor)) {
    reinterpret_cast<std::vector<DisplayMonitor>*>(list)->push_back(*found);
  }
  // TRUE keeps the enumeration going, so one unreadable monitor does not hide those after it.
  return TRUE;
}

}  // namespace

std::vector<DisplayMonitor> Win32MonitorSystem::display_monitors() {
  std::vector<DisplayMonitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

std::optional<Rect> Win32MonitorSystem::monitor_of_window(WindowHandle window) {
  const HMONITOR monitor = MonitorFromWindow(win32::to_hwnd(window), MONITOR_DEFAULTTONEAREST);
  if (!monitor) return std::nullopt;
  const auto info = monitor_info(monitor);
  if (!info) return std::nullopt;
  return rect_of(*info);
}

std::optional<DisplayMonitor> Win32MonitorSystem::monitor_near(Point point) {
  const HMONITOR monitor = MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONEAREST);
  if (!monitor) return std::nullopt;
  return display_monitor(monitor);
}

}  // namespace tessaron

#include "desktop/fullscreen.h"

namespace tessaron {

bool fullscreen_on(WindowSystem& windows, MonitorSystem& monitors, Rect shelf_monitor) {
  const auto foreground = windows.foreground_window();
  // Clicking the wallpaper (or, under Wine, losing the active window) puts
  // the desktop in the foreground; the shelf stays.
  if (!foreground || windows.is_desktop(*foreground)) return false;
  const auto window = windows.window_rect(*foreground);
  if (!window) return false;
  const auto monitor = monitors.monitor_of_window(*foreground);
  return monitor && *window == *monitor && contains(shelf_monitor, *monitor);
}

}  // namespace tessaron

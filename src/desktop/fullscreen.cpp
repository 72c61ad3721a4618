#include "desktop/fullscreen.h"

namespace tessaron {
namespace {

bool within(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

bool fullscreen_on(WindowSystem& windows, MonitorSystem& monitors, Rect shelf_monitor) {
  const auto foreground = windows.foreground_window();
  // Clicking the wallpaper (or, under Wine, losing the active window) puts
  // the desktop in the foreground; the shelf stays.
  if (!foreground || windows.is_desktop(*foreground)) return false;
  const auto window = windows.window_rect(*foreground);
  if (!window) return false;
  const auto monitor = monitors.monitor_of_window(*foreground);
  return monitor && *window == *monitor && within(*monitor, shelf_monitor);
}

}  // namespace tessaron

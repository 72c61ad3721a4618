#include "desktop/fullscreen.h"

#include <string_view>

namespace tessaron {
namespace {

// A click on the desktop puts the desktop itself in the foreground: the shell's
// "Progman" or "WorkerW" window on Windows, the desktop window ("#32769") under
// Wine. Each covers the monitor but is no full-screen program.
bool is_desktop(WindowSystem& windows, WindowHandle window) {
  const std::u16string name = windows.class_name(window);
  return name == u"#32769" || name == u"Progman" || name == u"WorkerW";
}

}  // namespace

bool foreground_is_fullscreen(WindowSystem& windows, MonitorSystem& monitors) {
  const auto foreground = windows.foreground_window();
  if (!foreground || is_desktop(windows, *foreground)) return false;
  const auto window = windows.window_rect(*foreground);
  if (!window) return false;
  const auto monitor = monitors.monitor_of_window(*foreground);
  return monitor && *window == *monitor;
}

}  // namespace tessaron

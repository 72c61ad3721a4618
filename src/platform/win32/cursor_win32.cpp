/*
 * Asks the system for the cursor's screen position, giving nothing on failure.
 */
#include "platform/win32/cursor_win32.h"

#include <windows.h>

namespace tessaron {

std::optional<Point> Win32CursorSource::cursor_position() {
  POINT point{};
  if (!GetCursorPos(&point)) return std::nullopt;
  return Point{point.x, point.y};
}

}  // namespace tessaron

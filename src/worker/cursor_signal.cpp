/*
 * Compares the cursor with two distances from the docked edge: within `edge` it peeks, beyond
 * `reach` it hides, and between them nothing changes. That band keeps the shelf from flickering in
 * and out.
 */
#include "worker/cursor_signal.h"

namespace tessaron {

std::int32_t cursor_reach(bool icon_only, std::int32_t shelf_width) {
  // A width of 240 gives 250; an icon-only shelf ignores the width.
  return icon_only ? 60 : static_cast<std::int32_t>(std::int64_t{shelf_width} + 10);
}

CursorSignal cursor_signal(Point cursor, Rect monitor, DockPosition dock, std::int32_t edge, std::int32_t reach) {
  // 64-bit sums: a far-off monitor plus a large setting must not wrap around.
  const std::int64_t cx = cursor.x, cy = cursor.y;
  const std::int64_t left = monitor.x, top = monitor.y;
  const std::int64_t right = left + monitor.width, bottom = top + monitor.height;
  const bool along_vertical_edge = top <= cy && cy <= bottom;
  const bool along_top_edge = left <= cx && cx <= right;

  bool at_edge = false;
  bool far = false;
  switch (dock) {
    case DockPosition::Left:
      // With left 0, edge 2 and reach 250: x = 2 peeks, 3 to 250 give None, 251 hides.
      at_edge = cx <= left + edge && along_vertical_edge;
      far = cx > left + reach;
      break;
    case DockPosition::Right:
      at_edge = cx >= right - edge && along_vertical_edge;
      far = cx < right - reach;
      break;
    case DockPosition::Top:
      at_edge = cy <= top + edge && along_top_edge;
      far = cy > top + reach;
      break;
  }
  // Peek wins should both tests hold.
  if (at_edge) return CursorSignal::Peek;
  return far ? CursorSignal::Hide : CursorSignal::None;
}

}  // namespace tessaron

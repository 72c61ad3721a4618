/*
 * Hooks a window through the common controls' subclass mechanism and turns its messages into calls
 * on a `DragHandler`. The handler's address travels as the subclass's reference data, so the
 * procedure keeps no state of its own and finds the handler again on each message. What it does
 * not answer itself goes down the chain through DefSubclassProc, including the three move-loop
 * messages once the handler has been told.
 */
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <windowsx.h>

#include <fmt/format.h>

#include "core/log.h"
#include "core/win32/handles.h"
#include "platform/win32/drag_procedure.h"

namespace tessaron {
namespace {

// Our one subclass of the shelf window; the pair (procedure, id) names it.
constexpr UINT_PTR kDragSubclassId = 1;

using win32::to_hwnd;

LRESULT CALLBACK drag_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  auto& handler = *reinterpret_cast<DragHandler*>(data);
  switch (message) {
    case WM_NCHITTEST: {
      RECT window{};  // a failed query counts as a window at the origin
      GetWindowRect(hwnd, &window);
      if (handler.on_grab_strip(window.top, GET_Y_LPARAM(lparam))) return HTCAPTION;
      break;
    }
    // The low word of lparam holds the hit-test result, so the strip answered as HTCAPTION above
    // gets the hand. Returning TRUE ends the processing here; passing the message on would let the
    // next procedure set its own cursor.
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCAPTION) {
        if (HCURSOR hand = LoadCursorW(nullptr, IDC_HAND); hand != nullptr) {
          SetCursor(hand);
          return TRUE;
        }
      }
      break;
    case WM_ENTERSIZEMOVE: handler.drag_started(); break;
    case WM_MOVING: handler.drag_moved(); break;
    case WM_EXITSIZEMOVE: handler.drag_ended(); break;
    default: break;
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

}  // namespace

bool install_drag_procedure(WindowHandle shelf, DragHandler& handler, Rect monitor_for_log) {
  const auto& m = monitor_for_log;
  log::info(log::kDrag, fmt::format("[drag] Installing subclass on hwnd={}, monitor=({},{},{},{})", shelf, m.x, m.y,
                                    m.width, m.height));
  const BOOL result =
      SetWindowSubclass(to_hwnd(shelf), drag_procedure, kDragSubclassId, reinterpret_cast<DWORD_PTR>(&handler));
  log::info(log::kDrag, fmt::format("[drag] Subclass installed, result={}", result != FALSE ? 1 : 0));
  return result != FALSE;
}

void remove_drag_procedure(WindowHandle shelf) {
  RemoveWindowSubclass(to_hwnd(shelf), drag_procedure, kDragSubclassId);
}

}  // namespace tessaron

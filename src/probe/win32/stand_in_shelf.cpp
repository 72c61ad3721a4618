/*
 * Shows a plain topmost window at the shelf's place and prints what arrives in the inbox. A timer
 * on the window drives everything: each tick empties the inbox, flushes the output and checks the
 * deadline. The function blocks its thread in the message loop until the time is up or the loop is
 * told to quit, and then reports success; only a window that cannot be created gives an error.
 */
#include "probe/win32/stand_in_shelf.h"

#include <windows.h>

#include <memory>
#include <string>

#include "app/win32/shelf_drag.h"
#include "config/app_config.h"
#include "core/win32/handles.h"
#include "probe/probe.h"

namespace tessaron {
namespace {

constexpr wchar_t kClassName[] = L"TessaronProbeShelf";
constexpr UINT kTickMilliseconds = 250;

LRESULT CALLBACK stand_in_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Like the real shelf, the stand-in ignores close requests.
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

Status run_stand_in_shelf(shelf::ShelfParams params, std::shared_ptr<DragState> drag_state,
                          std::optional<std::uint32_t> seconds, std::ostream& out) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = stand_in_procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour used as a class brush is passed as its index plus one, since zero would mean
  // no brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);

  const auto& m = params.monitor;
  const win32::UniqueWindow window(
      CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, L"Tessaron Shelf", WS_POPUP | WS_VISIBLE, m.x, m.y,
                      static_cast<int>(params.config.shelf_width), m.height, nullptr, nullptr, instance, nullptr));
  if (!window) {
    return Error{"could not create the stand-in shelf window (error " + std::to_string(GetLastError()) + ")"};
  }
  // As the program's shelf does, right after its window opens.
  std::unique_ptr<ShelfDrag> drag;
  // Declared after `window`, so on return `drag` is destroyed while the window still exists.
  if (drag_state) {
    drag = attach_shelf_drag(win32::from_hwnd(window.get()), *drag_state, program_dir(), params.config_record);
  }

  // Widened before multiplying, so a large number of seconds does not overflow 32 bits. The 0 used
  // without a limit is never compared, as the check below tests `seconds` first.
  const ULONGLONG deadline = seconds ? GetTickCount64() + ULONGLONG{*seconds} * 1000 : 0;
  const UINT_PTR timer = SetTimer(window.get(), 1, kTickMilliseconds, nullptr);
  MSG message{};
  // Ends on WM_QUIT, which gives 0, and on an error, which gives -1.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.hwnd == window.get()) {
      // Takes all that is waiting without blocking; any status but Item ends the round until the
      // next tick.
      for (;;) {
        auto received = params.inbox.try_receive();
        if (received.status != ReceiveStatus::Item) break;
        out << describe_inbox_message(*received.item) << '\n';
      }
      out.flush();
      // Leaves the message loop. As this is checked only on a tick, after printing, the run can
      // last a little longer than asked.
      if (seconds && GetTickCount64() >= deadline) break;
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  KillTimer(window.get(), timer);
  return success();
}

}  // namespace tessaron

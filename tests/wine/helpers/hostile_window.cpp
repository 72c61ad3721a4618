// Windows that make a desktop hard to read, for the Win32 tests. One program,
// several behaviours, chosen by the first argument:
//
//   hostile_window pump TITLE COUNT EVENT   COUNT windows titled TITLE, then
//                                           pumps messages until it is ended
//   hostile_window minimised TITLE COUNT EVENT
//                                           the same, each window made minimised
//                                           and visible, as a program started
//                                           minimised makes it (the listing
//                                           wants WS_VISIBLE, which a minimised
//                                           window keeps)
//   hostile_window hang TITLE EVENT         one window, then stops taking
//                                           messages for good
//   hostile_window blink                    one window, then ends at once
//   hostile_window fullscreen SECONDS       a borderless window filling the
//                                           primary monitor in the foreground,
//                                           for SECONDS, then ends
//   hostile_window clicks X Y W H           a window at that rectangle that
//                                           prints "click X Y" (screen pixels)
//                                           for each left click it gets
//   hostile_window tray TITLE               one window that hides itself once
//                                           minimised, as programs that go to
//                                           the notification area do
//
// TITLE "long" and "symbols" are the titles of hostile_titles.h; any other text is
// taken as it is. EVENT names an event the program sets once its windows are
// up, so the test knows when to look.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "wine/helpers/hostile_titles.h"

namespace {

using tessaron::testing::long_title;
using tessaron::testing::symbol_title;

std::wstring title_for(const std::wstring& name) {
  if (name == L"long") return long_title();
  if (name == L"symbols") return symbol_title();
  return name;
}

constexpr const wchar_t* kHidesToTray = L"TessaronHidesToTray";

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SIZE && wparam == SIZE_MINIMIZED && GetPropW(window, kHidesToTray)) {
    ShowWindow(window, SW_HIDE);
    return 0;
  }
  if (message == WM_LBUTTONDOWN) {
    POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    ClientToScreen(window, &at);
    std::printf("click %ld %ld\n", at.x, at.y);
    std::fflush(stdout);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND open_window(const std::wstring& title, int index, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
  static const ATOM window_class = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = procedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    c.lpszClassName = L"TessaronHostileWindow";
    return RegisterClassW(&c);
  }();
  (void)window_class;
  const int offset = (index % 40) * 10;
  return CreateWindowExW(0, L"TessaronHostileWindow", title.c_str(), style, 100 + offset, 100 + offset, 320, 240,
                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void take_pending_messages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

void signal(const std::wstring& event_name) {
  if (HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, event_name.c_str())) {
    SetEvent(event);
    CloseHandle(event);
  }
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv) return 1;
  const std::vector<std::wstring> args(argv + 1, argv + argc);
  LocalFree(argv);
  if (args.size() == 4 && (args[0] == L"pump" || args[0] == L"minimised")) {
    const std::wstring title = title_for(args[1]);
    const int count = _wtoi(args[2].c_str());
    const DWORD style =
        args[0] == L"pump" ? WS_OVERLAPPEDWINDOW | WS_VISIBLE : WS_OVERLAPPEDWINDOW | WS_MINIMIZE | WS_VISIBLE;
    for (int i = 0; i < count; ++i) {
      if (!open_window(title, i, style)) return 2;
      if (i % 50 == 0) take_pending_messages();
    }
    take_pending_messages();
    signal(args[3]);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
  }
  if (args.size() == 3 && args[0] == L"hang") {
    if (!open_window(title_for(args[1]), 0)) return 2;
    take_pending_messages();
    signal(args[2]);
    // The thread stops here: messages sent to the window wait for ever.
    Sleep(INFINITE);
    return 0;
  }
  if (args.size() == 2 && args[0] == L"fullscreen") {
    const HWND cover = open_window(L"Full screen test", 0, WS_POPUP | WS_VISIBLE);
    if (!cover) return 2;
    SetWindowPos(cover, HWND_TOP, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0);
    SetForegroundWindow(cover);
    const DWORD end = GetTickCount() + static_cast<DWORD>(_wtoi(args[1].c_str())) * 1000;
    while (GetTickCount() < end) {
      take_pending_messages();
      Sleep(20);
    }
    return 0;
  }
  if (args.size() == 5 && args[0] == L"clicks") {
    const HWND target = open_window(L"Click target", 0, WS_POPUP | WS_VISIBLE);
    if (!target) return 2;
    SetWindowPos(target, HWND_BOTTOM, _wtoi(args[1].c_str()), _wtoi(args[2].c_str()), _wtoi(args[3].c_str()),
                 _wtoi(args[4].c_str()), SWP_NOACTIVATE);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
  }
  if (args.size() == 2 && args[0] == L"tray") {
    const HWND window = open_window(title_for(args[1]), 0);
    if (!window) return 2;
    SetPropW(window, kHidesToTray, reinterpret_cast<HANDLE>(1));
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
  }
  if (args.size() == 1 && args[0] == L"blink") {
    if (!open_window(L"Tessaron blink", 0)) return 2;
    return 0;
  }
  return 1;
}

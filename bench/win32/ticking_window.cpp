// A window whose title changes ten times a second, as a clock, a progress
// counter or a browser tab's title does: what makes every poll of the worker
// see a change. tools/idle-cost.sh starts it beside the program.
#include <windows.h>

#include <string>

namespace {

constexpr UINT_PTR kTimer = 1;
unsigned ticks = 0;

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER) {
    SetWindowTextW(window, (L"Ticking title " + std::to_wstring(++ticks)).c_str());
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int main() {
  WNDCLASSW c{};
  c.lpfnWndProc = procedure;
  c.hInstance = GetModuleHandleW(nullptr);
  c.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  c.lpszClassName = L"TessaronTickingTitle";
  RegisterClassW(&c);
  const HWND window = CreateWindowExW(0, L"TessaronTickingTitle", L"Ticking title 0", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      300, 200, 480, 320, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window) return 1;
  SetTimer(window, kTimer, 100, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

/*
 * Carries out on the real Windows desktop what the self-test asks for: it opens coloured topmost
 * windows, sends key presses, and reads back pixels, work areas and facts about the system.
 * open_window keeps each window with its brush in windows_, and the returned handle is the key for
 * close_window. The windows belong to the thread that opened them, so that thread has to call pump
 * for their messages to be handled. Queries report failure as an empty optional, except the
 * version, which becomes "unknown", and composition, which counts as off.
 */
#include "probe/win32/selftest_bench_win32.h"

#include <windows.h>
// After windows.h, which they need.
#include <dwmapi.h>

#include <string>
#include <vector>

#include "config/hotkeys.h"
#include "core/win32/handles.h"

namespace tessaron {
namespace {

using win32::from_hwnd;
using win32::to_hwnd;

constexpr wchar_t kTestClassName[] = L"TessaronSelfTest";

// Each window paints itself in the brush it was made with.
LRESULT CALLBACK test_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // For this message wparam carries the device context to paint on. Returning 1 says that the
  // background is done, so the default procedure does not erase it again.
  if (message == WM_ERASEBKGND) {
    RECT client{};
    GetClientRect(window, &client);
    FillRect(reinterpret_cast<HDC>(wparam), &client,
             reinterpret_cast<HBRUSH>(GetWindowLongPtrW(window, GWLP_USERDATA)));
    return 1;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void register_class() {
  // A function-local static is initialised once per process, so a second bench does not register
  // the class again.
  static const ATOM atom = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = test_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kTestClassName;
    return RegisterClassExW(&window_class);
  }();
  (void)atom;
}

INPUT key_input(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

}  // namespace

// Members are destroyed in reverse order of declaration, so the window goes before the brush it
// paints with. Swapping them would break that.
struct Win32SelfTestBench::Window {
  // The brush first: the window uses it until it is gone.
  win32::UniqueBrush brush;
  win32::UniqueWindow window;
};

Win32SelfTestBench::Win32SelfTestBench() { register_class(); }

// Defaulted here and not in the header, because destroying the map's unique_ptrs needs the
// complete Window type.
Win32SelfTestBench::~Win32SelfTestBench() = default;

bool Win32SelfTestBench::composition_enabled() {
  BOOL enabled = FALSE;
  return SUCCEEDED(DwmIsCompositionEnabled(&enabled)) && enabled != FALSE;
}

std::optional<WindowHandle> Win32SelfTestBench::open_window(Rect rect, Colour colour, std::u16string_view title) {
  auto made = std::make_unique<Window>();
  made->brush.reset(CreateSolidBrush(RGB(colour.r, colour.g, colour.b)));
  if (!made->brush) return std::nullopt;
  // CreateWindowExW needs a terminating zero, which a string_view does not promise; the copy
  // supplies it.
  const std::wstring text(title.begin(), title.end());
  // Topmost, so that what the screen shows there is the test's own.
  made->window.reset(CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTestClassName, text.c_str(), WS_POPUP, rect.x,
                                     rect.y, rect.width, rect.height, nullptr, nullptr, GetModuleHandleW(nullptr),
                                     nullptr));
  if (!made->window) return std::nullopt;
  // Must come before the window is shown: test_procedure takes the brush from this slot when the
  // first erase arrives.
  SetWindowLongPtrW(made->window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made->brush.get()));
  // Shown without being activated, so the window that has the focus keeps it.
  ShowWindow(made->window.get(), SW_SHOWNOACTIVATE);
  // Paints at once instead of waiting for the next pump.
  UpdateWindow(made->window.get());
  const auto handle = from_hwnd(made->window.get());
  // `made` is empty after the move, which is why the handle was read first.
  windows_[handle] = std::move(made);
  return handle;
}

// Erasing the entry destroys the window and then its brush. A handle that is not in the map
// changes nothing.
void Win32SelfTestBench::close_window(WindowHandle window) { windows_.erase(window); }

void Win32SelfTestBench::maximise(WindowHandle window) { ShowWindow(to_hwnd(window), SW_MAXIMIZE); }

bool Win32SelfTestBench::is_maximised(WindowHandle window) { return IsZoomed(to_hwnd(window)) != FALSE; }

// Presses the modifiers, then the key, and releases them in the opposite order. Control and Shift
// with K give six events: Control down, Shift down, K down, K up, Shift up, Control up.
bool Win32SelfTestBench::press(std::uint32_t modifiers, std::uint32_t key) {
  std::vector<WORD> held;
  if (modifiers & kModControl) held.push_back(VK_CONTROL);
  if (modifiers & kModAlt) held.push_back(VK_MENU);
  if (modifiers & kModShift) held.push_back(VK_SHIFT);
  if (modifiers & kModWin) held.push_back(VK_LWIN);
  std::vector<INPUT> inputs;
  for (const auto k : held) inputs.push_back(key_input(k, false));
  inputs.push_back(key_input(static_cast<WORD>(key), false));
  inputs.push_back(key_input(static_cast<WORD>(key), true));
  for (auto k = held.rbegin(); k != held.rend(); ++k) inputs.push_back(key_input(*k, true));
  // One call for the whole list keeps other input from slipping in between. True means that every
  // event was inserted, not that a program reacted to it.
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

// Handles this thread's messages until the time is up. The clock is checked only after the queue
// has been emptied, so a duration of zero still handles what is waiting.
void Win32SelfTestBench::pump(std::chrono::milliseconds how_long) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(how_long.count());
  for (;;) {
    MSG message{};
    // Everything but WM_HOTKEY, which the hotkey check takes itself.
    while (PeekMessageW(&message, nullptr, 0, WM_HOTKEY - 1, PM_REMOVE) ||
           PeekMessageW(&message, nullptr, WM_HOTKEY + 1, 0xFFFFFFFF, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return;
    // Short waits: a queued hotkey, left in the queue, would end a long one at once.
    const DWORD wait = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 10));
    MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
  }
}

std::optional<Colour> Win32SelfTestBench::screen_pixel(Point at) {
  // A null window means the whole screen, so the pixel is what is displayed there, whichever
  // window drew it.
  const win32::UniqueScreenDc screen(GetDC(nullptr));
  if (!screen) return std::nullopt;
  const COLORREF pixel = GetPixel(screen.get(), at.x, at.y);
  if (pixel == CLR_INVALID) return std::nullopt;
  return Colour{GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
}

std::optional<Rect> Win32SelfTestBench::work_area(Rect monitor) {
  // RECT holds edges and Rect holds a size: x 1920 with width 1920 becomes left 1920, right 3840.
  // The return below converts the other way.
  const RECT area{monitor.x, monitor.y, monitor.x + monitor.width, monitor.y + monitor.height};
  // Gives null when the rectangle touches no monitor, rather than the figures of the nearest one.
  const HMONITOR handle = MonitorFromRect(&area, MONITOR_DEFAULTTONULL);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!handle || !GetMonitorInfoW(handle, &info)) return std::nullopt;
  const RECT& work = info.rcWork;
  return Rect{work.left, work.top, work.right - work.left, work.bottom - work.top};
}

std::string Win32SelfTestBench::windows_version() {
  // RtlGetVersion tells the truth that GetVersionEx hides from programs without a manifest entry.
  using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const auto get_version =
      ntdll ? reinterpret_cast<GetVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion"))) : nullptr;
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  // RtlGetVersion returns an NTSTATUS, where 0 is success.
  if (!get_version || get_version(&info) != 0) return "unknown";
  return std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) + "." +
         std::to_string(info.dwBuildNumber);
}

// An empty result means that the token could not be read, which is different from "not elevated".
std::optional<bool> Win32SelfTestBench::elevated() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return std::nullopt;
  // Owned from here on, so both returns below close the token.
  const win32::UniqueKernelHandle token(raw);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  if (!GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof(elevation), &size)) return std::nullopt;
  return elevation.TokenIsElevated != 0;
}

}  // namespace tessaron

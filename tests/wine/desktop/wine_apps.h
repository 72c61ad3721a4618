/*
 * Gives a test two kinds of live window: one belonging to a separate process, found by polling the
 * desktop for the process id, and one made in the test process with a known colour. In the second,
 * the colour passes from the constructor through the creation parameters into the window's user
 * data, where both painting paths read it. Both types own what they open and cannot be copied, so
 * each process or window is ended once.
 */
#pragma once
// Real programs and windows for the Win32 tests: programs that ship with Wine
// (and Windows), started and ended by the test, and plain windows of the test
// process itself.

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/win32/handles.h"

namespace tessaron::testing {

// A program started with CreateProcessW and terminated when this is destroyed.
class StartedProgram {
 public:
  explicit StartedProgram(const std::wstring& command_line) {
    // CreateProcessW may write into its command line, so it gets a private copy and not the
    // caller's string.
    std::wstring mutable_line = command_line;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (!CreateProcessW(nullptr, mutable_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_)) {
      throw std::runtime_error("CreateProcessW failed");
    }
    // Waits at most 10 s and ignores the result; main_window() does its own polling for the
    // window.
    WaitForInputIdle(info_.hProcess, 10000);
  }
  ~StartedProgram() {
    TerminateProcess(info_.hProcess, 0);
    // TerminateProcess returns before the process has gone, so this waits, for up to 5 s, before
    // the handles are closed.
    WaitForSingleObject(info_.hProcess, 5000);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  DWORD pid() const { return info_.dwProcessId; }

  // The program's first visible, titled top-level window; waits for it up to 20 s.
  HWND main_window() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      // Looks about every 100 ms, so a slow start costs some 200 looks before the exception.
      if (HWND found = find_window()) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("program window did not appear");
  }

 private:
  struct Search {
    DWORD pid;
    HWND found;
  };

  HWND find_window() const {
    Search search{info_.dwProcessId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
          auto* s = reinterpret_cast<Search*>(param);
          DWORD pid = 0;
          GetWindowThreadProcessId(window, &pid);
          // Untitled or hidden helper windows are passed over, as are windows of processes the
          // program itself starts.
          if (pid == s->pid && IsWindowVisible(window) && GetWindowTextLengthW(window) > 0) {
            s->found = window;
            // FALSE ends the enumeration at the first match; search.found carries the result, so
            // EnumWindows' own return value is not needed.
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  PROCESS_INFORMATION info_{};
};

// A top-level window of the test process, filled with one colour when painted
// or printed, destroyed with this object.
class OwnWindow {
 public:
  OwnWindow(const std::wstring& title, DWORD ex_style, COLORREF colour, RECT rect = {200, 150, 840, 630},
            DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    // A static local registers the class once per process; registering the same name again would
    // fail.
    static const ATOM window_class = register_class();
    (void)window_class;
    // The rectangle is the outer one, frame included: the default 200, 150, 840, 630 makes a
    // window of 640 by 480.
    window_ = CreateWindowExW(ex_style, L"TessaronTestWindow", title.c_str(), style, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), reinterpret_cast<void*>(static_cast<std::uintptr_t>(colour)));
    if (!window_) throw std::runtime_error("CreateWindowExW failed");
    // Lets the first WM_PAINT run, so the colour is drawn before the constructor returns.
    pump_messages();
  }
  ~OwnWindow() { DestroyWindow(window_); }
  OwnWindow(const OwnWindow&) = delete;
  OwnWindow& operator=(const OwnWindow&) = delete;

  HWND handle() const { return window_; }

  // Handles what is queued for the calling thread and returns; a test calls it again when later
  // messages must be handled.
  static void pump_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

 private:
  static void fill(HWND window, HDC dc) {
    RECT client{};
    GetClientRect(window, &client);
    const auto colour = static_cast<COLORREF>(GetWindowLongPtrW(window, GWLP_USERDATA));
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
  }

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      // Comes before any painting, so fill() finds the colour stored. It must still reach
      // DefWindowProcW, since a zero result would cancel the creation.
      case WM_NCCREATE: {
        const auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        break;
      }
      case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint validates the window; otherwise WM_PAINT would keep coming and
        // pump_messages() would not end.
        HDC dc = BeginPaint(window, &paint);
        fill(window, dc);
        EndPaint(window, &paint);
        return 0;
      }
      // Here the caller supplies the device context in wparam, so there is no BeginPaint.
      case WM_PRINTCLIENT: fill(window, reinterpret_cast<HDC>(wparam)); return 0;
      default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  static ATOM register_class() {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = L"TessaronTestWindow";
    return RegisterClassExW(&window_class);
  }

  HWND window_ = nullptr;
};

inline std::int64_t handle_of(HWND window) { return win32::from_hwnd(window); }

}  // namespace tessaron::testing

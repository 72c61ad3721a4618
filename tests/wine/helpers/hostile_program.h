/*
 * Runs the helper program as a child process and holds the test back until its windows are up. The
 * two sides meet through a named event: the constructor creates it, passes its name as the last
 * argument and waits for the program to set it. After that a test can list the windows or end the
 * program early.
 */
#pragma once
// hostile_window.exe, started from the folder of the test program and ended
// with the object; see tests/wine/helpers/hostile_window.cpp.

#include <windows.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/win32/handles.h"

namespace tessaron::testing {

class HostileProgram {
 public:
  // `arguments` without the event, which is added last (except for "blink").
  explicit HostileProgram(const std::wstring& arguments, DWORD ready_within_ms = 60000) {
    static std::atomic<int> started{0};
    // Process id and counter keep names apart, both between test programs and between objects in
    // one.
    const std::wstring event_name =
        L"TessaronHostileReady-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++started);
    // Manual reset, initially unset, and created before the program starts, so that its OpenEventW
    // finds it.
    ready_.reset(CreateEventW(nullptr, TRUE, FALSE, event_name.c_str()));
    const bool blink = arguments == L"blink";
    std::wstring line = L"\"" + beside_this_program(L"hostile_window.exe") + L"\" " + arguments;
    // The program checks its exact argument count: pump takes four with the event, blink just one.
    if (!blink) line += L" " + event_name;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_)) {
      throw std::runtime_error("hostile_window.exe did not start");
    }
    if (!blink && WaitForSingleObject(ready_.get(), ready_within_ms) != WAIT_OBJECT_0) {
      // A throwing constructor runs no destructor, so the process has to be ended here.
      end();
      throw std::runtime_error("hostile_window.exe did not open its windows");
    }
  }
  ~HostileProgram() { end(); }
  HostileProgram(const HostileProgram&) = delete;
  HostileProgram& operator=(const HostileProgram&) = delete;

  DWORD pid() const { return info_.dwProcessId; }
  HANDLE process() const { return info_.hProcess; }

  // Ends the program (its windows go with it) and waits until it has gone.
  void end() {
    if (!info_.hProcess) return;
    TerminateProcess(info_.hProcess, 0);
    WaitForSingleObject(info_.hProcess, 10000);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
    // Clearing the handles makes a second end() do nothing, as when the destructor follows an
    // explicit call.
    info_ = {};
  }

  // Its top-level windows, in z-order.
  std::vector<HWND> windows() const {
    struct Search {
      DWORD pid;
      std::vector<HWND> found;
    } search{info_.dwProcessId, {}};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
          auto* s = reinterpret_cast<Search*>(param);
          DWORD pid = 0;
          GetWindowThreadProcessId(window, &pid);
          if (pid == s->pid && IsWindowVisible(window)) s->found.push_back(window);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  static std::wstring beside_this_program(const std::wstring& name) {
    std::wstring path(MAX_PATH * 4, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
  }

 private:
  win32::UniqueKernelHandle ready_;
  PROCESS_INFORMATION info_{};
};

}  // namespace tessaron::testing

#pragma once
// Runs a command of the Unix host (Wine starts native programs given by a Z:
// path) and waits for it: how the Wine tests drive xdotool and take screenshots.

#include <windows.h>

#include <string>

namespace tessaron::ui::wine_test {

inline bool run_unix(const std::string& command) {
  std::wstring wide(command.size(), L'\0');
  wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, command.data(), static_cast<int>(command.size()),
                                                           wide.data(), static_cast<int>(wide.size()))));
  std::wstring line = L"Z:\\bin\\sh -c \"" + wide + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  const DWORD waited = WaitForSingleObject(pi.hProcess, 20000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return waited == WAIT_OBJECT_0;
}

}  // namespace tessaron::ui::wine_test

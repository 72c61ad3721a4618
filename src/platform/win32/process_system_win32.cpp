#include <windows.h>
// windows.h must come first.
#include <psapi.h>

#include <algorithm>
#include <vector>

#include "platform/win32/desktop_handles.h"
#include "platform/win32/desktop_win32.h"

namespace tessaron {

std::optional<std::u16string> Win32ProcessSystem::image_path(ProcessId pid) {
  const win32::UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return std::nullopt;
  // A path may be longer than MAX_PATH; the call fails with
  // ERROR_INSUFFICIENT_BUFFER until the buffer holds it, up to the longest
  // path the system has.
  constexpr DWORD kLongestPath = 32768;
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD length = static_cast<DWORD>(buffer.size());
    if (QueryFullProcessImageNameW(process.get(), 0, buffer.data(), &length)) {
      if (length == 0) return std::nullopt;
      return std::u16string(buffer.begin(), buffer.begin() + length);
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || buffer.size() >= kLongestPath) return std::nullopt;
    buffer.resize(std::min<std::size_t>(buffer.size() * 2, kLongestPath));
  }
}

std::optional<std::u16string> Win32ProcessSystem::app_id(ProcessId pid) {
  // Windows 8 and later; looked up at run time so the program still starts where it is missing.
  using GetAppId = LONG(WINAPI*)(HANDLE, UINT32*, PWSTR);
  static const auto get_app_id = reinterpret_cast<GetAppId>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetApplicationUserModelId")));
  if (!get_app_id) return std::nullopt;
  const win32::UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return std::nullopt;
  // An application id is at most APPLICATION_USER_MODEL_ID_MAX_LENGTH (130) units.
  wchar_t buffer[131] = {};
  UINT32 length = 131;
  if (get_app_id(process.get(), &length, buffer) != ERROR_SUCCESS || length <= 1) return std::nullopt;
  return std::u16string(reinterpret_cast<const char16_t*>(buffer), length - 1);
}

std::optional<bool> Win32ProcessSystem::is_elevated(ProcessId pid) {
  const win32::UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return std::nullopt;
  HANDLE raw_token = nullptr;
  if (!OpenProcessToken(process.get(), TOKEN_QUERY, &raw_token)) return std::nullopt;
  const win32::UniqueKernelHandle token(raw_token);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  if (!GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof(elevation), &size)) return std::nullopt;
  return elevation.TokenIsElevated != 0;
}

std::optional<std::vector<ProcessId>> Win32ProcessSystem::process_ids(std::size_t capacity) {
  std::vector<DWORD> ids(capacity, 0);
  DWORD bytes = 0;
  if (!EnumProcesses(ids.data(), static_cast<DWORD>(capacity * sizeof(DWORD)), &bytes)) return std::nullopt;
  ids.resize(std::min<std::size_t>(bytes / sizeof(DWORD), capacity));
  return std::vector<ProcessId>(ids.begin(), ids.end());
}

}  // namespace tessaron

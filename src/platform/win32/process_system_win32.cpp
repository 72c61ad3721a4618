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

std::optional<std::vector<ProcessId>> Win32ProcessSystem::process_ids(std::size_t capacity) {
  std::vector<DWORD> ids(capacity, 0);
  DWORD bytes = 0;
  if (!EnumProcesses(ids.data(), static_cast<DWORD>(capacity * sizeof(DWORD)), &bytes)) return std::nullopt;
  ids.resize(std::min<std::size_t>(bytes / sizeof(DWORD), capacity));
  return std::vector<ProcessId>(ids.begin(), ids.end());
}

}  // namespace tessaron

#include <windows.h>
// windows.h must come first.
#include <psapi.h>

#include "platform/win32/desktop_handles.h"
#include "platform/win32/desktop_win32.h"

namespace tessaron {

std::optional<std::u16string> Win32ProcessSystem::image_path(ProcessId pid) {
  const win32::UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return std::nullopt;
  wchar_t buffer[MAX_PATH] = {};
  DWORD length = MAX_PATH;
  if (!QueryFullProcessImageNameW(process.get(), 0, buffer, &length) || length == 0) return std::nullopt;
  return std::u16string(buffer, buffer + length);
}

std::optional<std::vector<ProcessId>> Win32ProcessSystem::process_ids(std::size_t capacity) {
  std::vector<DWORD> ids(capacity, 0);
  DWORD bytes = 0;
  if (!EnumProcesses(ids.data(), static_cast<DWORD>(capacity * sizeof(DWORD)), &bytes)) return std::nullopt;
  ids.resize(std::min<std::size_t>(bytes / sizeof(DWORD), capacity));
  return std::vector<ProcessId>(ids.begin(), ids.end());
}

}  // namespace tessaron

#include "probe/win32/process_resources.h"

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <string>
#include <utility>

#include "core/win32/handles.h"

namespace tessaron {
namespace {

Error failure(const char* what) {
  return Error{std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")"};
}

}  // namespace

Result<ProcessResources> read_process_resources(std::uint32_t pid) {
  // The limited right is enough for all three calls since Windows 8.1, and is
  // granted for processes of other users where the full query right is not.
  win32::UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return failure("OpenProcess");
  ProcessResources resources;
  // GetGuiResources answers 0 both for "none" and for an error; only the error
  // sets the last error. Wine does not count them and says so.
  for (const auto& [kind, count] :
       {std::pair{GR_GDIOBJECTS, &resources.gdi_objects}, std::pair{GR_USEROBJECTS, &resources.user_objects}}) {
    SetLastError(ERROR_SUCCESS);
    const DWORD objects = GetGuiResources(process.get(), kind);
    const DWORD error = objects == 0 ? GetLastError() : ERROR_SUCCESS;
    if (error == ERROR_SUCCESS) {
      *count = objects;
    } else if (error != ERROR_CALL_NOT_IMPLEMENTED) {
      return failure("GetGuiResources");
    }
  }
  DWORD handles = 0;
  if (!GetProcessHandleCount(process.get(), &handles)) return failure("GetProcessHandleCount");
  resources.handles = handles;
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  if (!GetProcessMemoryInfo(process.get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
    return failure("GetProcessMemoryInfo");
  }
  resources.working_set_bytes = memory.WorkingSetSize;
  resources.private_bytes = memory.PrivateUsage;
  return resources;
}

}  // namespace tessaron

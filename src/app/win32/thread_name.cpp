/*
 * Finds the naming call in kernel32 at run time and applies it to the calling thread.
 */
#include "app/win32/thread_name.h"

#include <windows.h>

namespace tessaron::win32 {

void name_this_thread(const wchar_t* name) {
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return;
  // The step through void* avoids a compiler warning about casting between unlike function types.
  const auto set_description =
      reinterpret_cast<SetDescription>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetThreadDescription")));
  if (set_description != nullptr) set_description(GetCurrentThread(), name);
}

}  // namespace tessaron::win32

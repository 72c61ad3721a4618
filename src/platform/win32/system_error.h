#pragma once
// The system's own words for a Win32 error code, for log lines and Status texts.

#include <windows.h>

#include <string>

namespace tessaron {

// "Access is denied." and the like; "system error N" when the system has no text.
std::string system_error_text(DWORD error);

}  // namespace tessaron

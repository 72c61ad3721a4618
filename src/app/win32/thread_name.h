#pragma once
// Names the calling thread for debuggers and crash reports.

namespace tessaron::win32 {

// SetThreadDescription exists from Windows 10 1607 on; it is looked up rather
// than linked, so older systems start and simply keep the thread unnamed.
void name_this_thread(const wchar_t* name);

}  // namespace tessaron::win32

#pragma once
// Starting with Windows: the current user's Run entry for Tessaron.

#include <filesystem>
#include <optional>
#include <string>

#include "core/result.h"

namespace tessaron::win32 {

// Under HKEY_CURRENT_USER: the per-user list the shell starts at sign-in.
inline constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kRunValueName[] = L"Tessaron";

// The entry's command: the program's path in quotes, so a folder name with
// spaces cannot make the shell start some other file.
std::wstring run_command(const std::filesystem::path& program);

// Sets the entry to start `program`, or removes it. Removing an entry that is
// not there succeeds.
Status set_launch_at_startup(bool enabled, const std::filesystem::path& program);

// The command the entry holds now, or nothing when there is no entry.
std::optional<std::wstring> launch_at_startup_command();

}  // namespace tessaron::win32

/*
 * Writes, removes and reads back one string value in the registry. Setting stores the quoted
 * command with its terminating zero, and reading asks for the size first, then the text, and
 * strips that zero again, so the caller gets what run_command built.
 */
#include "app/win32/launch_at_startup.h"

#include <windows.h>

#include <string>

#include "platform/win32/system_error.h"

namespace tessaron::win32 {

std::wstring run_command(const std::filesystem::path& program) { return L"\"" + program.wstring() + L"\""; }

Status set_launch_at_startup(bool enabled, const std::filesystem::path& program) {
  if (!enabled) {
    const LSTATUS removed = RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValueName);
    if (removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND) return success();
    return Error{system_error_text(static_cast<DWORD>(removed))};
  }
  const std::wstring command = run_command(program);
  // The size counts the terminating zero, as REG_SZ requires.
  const auto bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
  const LSTATUS set = RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValueName, REG_SZ, command.c_str(), bytes);
  if (set != ERROR_SUCCESS) return Error{system_error_text(static_cast<DWORD>(set))};
  return success();
}

std::optional<std::wstring> launch_at_startup_command() {
  DWORD bytes = 0;
  // Only a REG_SZ value is accepted; one of another type reads as no entry.
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValueName, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::wstring command(bytes / sizeof(wchar_t), L'\0');
  // If the value has grown since the size was asked, this call fails and the result is nothing.
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValueName, RRF_RT_REG_SZ, nullptr, command.data(), &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // bytes now holds the size actually copied: for a 10-character command 22 bytes, so 11 units, of
  // which the loop drops the last.
  command.resize(bytes / sizeof(wchar_t));
  while (!command.empty() && command.back() == L'\0') command.pop_back();
  return command;
}

}  // namespace tessaron::win32

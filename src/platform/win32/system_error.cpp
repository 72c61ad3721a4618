/*
 * Asks Windows for the text of an error code, trims the trailing line break and spaces, and
 * returns it as UTF-8, or a numbered phrase when nothing is left.
 */
#include "platform/win32/system_error.h"

#include <fmt/format.h>

#include "platform/desktop_text.h"

namespace tessaron {

std::string system_error_text(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // Copied before LocalFree, because the buffer belongs to this function and the text must outlive
  // it.
  std::wstring text = length != 0 && buffer != nullptr ? std::wstring(buffer, length) : std::wstring();
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  if (text.empty()) return fmt::format("system error {}", error);
  return utf8_from_utf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

}  // namespace tessaron

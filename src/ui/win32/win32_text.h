/*
 * Converts strings in two passes, one to measure the result and one to fill a buffer of that size.
 */
#pragma once
// The host's text at the system boundary: the system speaks UTF-16, the
// toolkit UTF-8.

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace tessaron::ui {

inline std::wstring widen(std::string_view utf8) {
  // The conversion call fails on a zero length, so empty input returns early.
  if (utf8.empty()) return {};
  // Passing the length means the view needs no terminator, and none is counted in n.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

inline std::string narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace tessaron::ui

#pragma once
// The titles hostile_window.exe gives its windows, shared with the tests that
// check what the program makes of them.

#include <string>

namespace tessaron::testing {

inline constexpr std::size_t kLongTitleUnits = 65536;

// "0123456789" over and over, 64 Ki UTF-16 units, with a surrogate pair every
// 61 units, so that a cut anywhere may fall inside a pair.
inline std::wstring long_title() {
  std::wstring title;
  title.reserve(kLongTitleUnits);
  while (title.size() + 2 <= kLongTitleUnits) {
    if (title.size() % 61 == 59) {
      title += L"\U0001F600";
    } else {
      title.push_back(static_cast<wchar_t>(L'0' + title.size() % 10));
    }
  }
  return title;
}

// Control characters, escape sequences, format and shell syntax, direction
// and joining marks, stacked accents, a family of joined pictures, several
// scripts, block elements and one unpaired surrogate.
inline std::wstring symbol_title() {
  std::wstring title = L"\t\r\n\x1b[31m%s%n{}{0}\\\"'<>&|;$(rm)\x7f";
  title += L"\u202e\u200b\u200d\ufeff\uffff\u0301\u0301\u0301";
  title += L"\U0001F468\u200d\U0001F469\u200d\U0001F467 \u4e2d\u6587 \u0645\u0631\u062d\u0628\u0627 \u2588\u2592";
  title.push_back(static_cast<wchar_t>(0xD800));
  title += L" end";
  return title;
}

}  // namespace tessaron::testing

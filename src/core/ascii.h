#pragma once
// ASCII-only case folding: executable names are matched this way, so that no
// locale or Unicode table can make two different names equal.

#include <algorithm>
#include <string>
#include <string_view>

namespace tessaron {

constexpr char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal lengths and equal bytes after folding A-Z to a-z.
constexpr bool ascii_iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace tessaron

#include "app/instance_name.h"

#include <fmt/format.h>

namespace tessaron {

std::uint64_t fnv1a_64(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

InstanceNames instance_names(std::u16string_view directory, const UpperCase& upper) {
  std::u16string path(directory);
  for (auto& unit : path) {
    if (unit == u'/') unit = u'\\';
  }
  while (!path.empty() && path.back() == u'\\') path.pop_back();
  const std::u16string folded = upper(path);
  // The hash runs over the UTF-16 code units, low byte first, as they sit in memory on Windows.
  std::string bytes;
  bytes.reserve(folded.size() * 2);
  for (const char16_t unit : folded) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  const std::string mutex = fmt::format("Local\\Tessaron-{:016X}", fnv1a_64(bytes));
  return {mutex, mutex + "-show"};
}

}  // namespace tessaron

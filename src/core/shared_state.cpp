#include "core/shared_state.h"

namespace tessaron {

std::string group_slot_key(const GroupId& id) { return id.text(); }

std::string window_slot_key(const GroupId& id, std::size_t position) {
  return id.text() + "-" + std::to_string(position);
}

bool is_window_slot_key(std::string_view key) {
  // Group ids are hyphenated themselves, so a hyphen alone tells nothing: a
  // window row is a whole group key followed by "-" and its position.
  constexpr std::size_t kGroupKeyLength = 36;  // the length of GroupId::text()
  return key.size() > kGroupKeyLength + 1 && key[kGroupKeyLength] == '-';
}

std::string short_slot_key(std::string_view key) {
  // Keys are ASCII (hex digits, hyphens and a decimal position), so bytes are characters.
  if (key.size() < 13) return std::string(key);
  return std::string(key.substr(0, 8)) + "...";
}

}  // namespace tessaron

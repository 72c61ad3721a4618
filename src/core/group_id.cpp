#include "core/group_id.h"

#include "core/os.h"

namespace tessaron {

// Makes version-4 UUIDs out of sixteen random bytes and spells them as hex text.
GroupId GroupId::random() {
  std::array<std::uint8_t, 16> bytes{};
  os_random_bytes(bytes);
  return from_random_bytes(bytes);
}

GroupId GroupId::from_random_bytes(std::array<std::uint8_t, 16> bytes) {
  // Replaces the high four bits: 0xAB becomes 0x4B.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  // Replaces the top two bits: 0xFF becomes 0xBF, so this digit is 8, 9, a or b.
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return GroupId(bytes);
}

std::string GroupId::text() const {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    // Hyphens before these bytes give groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(digits[bytes_[i] >> 4]);
    out.push_back(digits[bytes_[i] & 0x0F]);
  }
  return out;
}

std::string GroupId::short_text() const { return text().substr(0, 8); }

}  // namespace tessaron

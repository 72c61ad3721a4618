#pragma once
// Group ids: random version-4 UUIDs, new at every start. Their lower-case
// hyphenated text is also the group's slot key.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tessaron {

class GroupId {
 public:
  GroupId() = default;  // the nil UUID
  explicit GroupId(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

  // A fresh id from the operating system's random source.
  static GroupId random();
  // Sets the version (4) and RFC 4122 variant bits of arbitrary bytes.
  static GroupId from_random_bytes(std::array<std::uint8_t, 16> bytes);

  const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
  // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower case.
  std::string text() const;
  // The first 8 characters of text(): how logs name a group.
  std::string short_text() const;

  friend auto operator<=>(const GroupId&, const GroupId&) = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace tessaron

template <>
struct std::hash<tessaron::GroupId> {
  std::size_t operator()(const tessaron::GroupId& id) const noexcept {
    std::size_t h = 1469598103934665603ull;
    for (auto b : id.bytes()) h = (h ^ b) * 1099511628211ull;
    return h;
  }
};

#pragma once
// Group ids for the slot tests: id_of(n)'s slot keys start "0000000n-".

#include <array>
#include <cstdint>

#include "core/group_id.h"

namespace tessaron::testing {

inline GroupId id_of(std::uint8_t n) {
  std::array<std::uint8_t, 16> bytes{};
  bytes[3] = n;
  return GroupId::from_random_bytes(bytes);
}

}  // namespace tessaron::testing

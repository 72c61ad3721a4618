#pragma once
// Pixels as the system hands them over: 32 bits per pixel in B, G, R, A order,
// rows from top to bottom.

#include <cstdint>
#include <vector>

namespace tessaron {

struct BgraBitmap {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> bytes;  // width * height * 4

  friend bool operator==(const BgraBitmap&, const BgraBitmap&) = default;
};

}  // namespace tessaron

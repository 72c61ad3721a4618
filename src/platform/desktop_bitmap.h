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

// One pixel from the system's B, G, R, A to R, G, B, A. `from` and `to` may
// be the same pixel.
inline void rgba_from_bgra_pixel(const std::uint8_t* from, std::uint8_t* to) {
  const std::uint8_t blue = from[0];
  const std::uint8_t green = from[1];
  const std::uint8_t red = from[2];
  const std::uint8_t alpha = from[3];
  to[0] = red;
  to[1] = green;
  to[2] = blue;
  to[3] = alpha;
}

}  // namespace tessaron

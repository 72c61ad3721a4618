#pragma once
// Pictures (application icons, window captures): immutable RGBA pixel buffers
// shared by reference count, so copying a snapshot copies references, not pixels.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tessaron {

class RgbaImage {
 public:
  RgbaImage() = default;
  // `pixels` holds width * height * 4 bytes, R G B A per pixel, rows top to bottom.
  // A buffer of any other size yields an empty picture.
  RgbaImage(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels);

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  std::span<const std::uint8_t> pixels() const;
  // True when both share one buffer (a cheap copy), as opposed to equal content.
  bool shares_pixels_with(const RgbaImage& other) const { return pixels_ == other.pixels_; }

  friend bool operator==(const RgbaImage& a, const RgbaImage& b);

 private:
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::shared_ptr<const std::vector<std::uint8_t>> pixels_;
};

}  // namespace tessaron

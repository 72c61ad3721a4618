/*
 * Checks a pixel buffer once, on construction, then shares it read-only, so comparing copies need
 * not touch the pixels.
 */
#include "core/rgba_image.h"

#include <algorithm>

namespace tessaron {

RgbaImage::RgbaImage(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels) {
  const auto expected = std::uint64_t{width} * height * 4;
  // Returning early leaves zero sizes and no buffer, which is the empty picture.
  if (width == 0 || height == 0 || pixels.size() != expected) return;
  width_ = width;
  height_ = height;
  pixels_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(pixels));
}

std::span<const std::uint8_t> RgbaImage::pixels() const {
  if (!pixels_) return {};
  return {pixels_->data(), pixels_->size()};
}

bool operator==(const RgbaImage& a, const RgbaImage& b) {
  if (a.width_ != b.width_ || a.height_ != b.height_) return false;
  // Two empty pictures also match here, both holding null.
  if (a.pixels_ == b.pixels_) return true;
  return std::ranges::equal(a.pixels(), b.pixels());
}

}  // namespace tessaron

#pragma once
// A frame: premultiplied 32-bit BGRA pixels (B, G, R, A in memory, as Windows
// DIBs want them), rows top to bottom.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "core/result.h"
#include "ui/color.h"

namespace tessaron::ui {

// One premultiplied pixel packed as 0xAARRGGBB (little-endian memory: B G R A).
using Pixel = std::uint32_t;

Pixel premultiply(Color c);

// Straight (not premultiplied) 8-bit components, for tests and PNG files.
struct Rgba8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

Rgba8 unpremultiply(Pixel p);

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }

  void resize(int width, int height);
  void clear(Color color);

  Pixel* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const Pixel* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  Pixel pixel(int x, int y) const { return row(y)[x]; }
  Rgba8 rgba(int x, int y) const { return unpremultiply(pixel(x, y)); }
  std::span<const Pixel> pixels() const { return pixels_; }

  friend bool operator==(const Canvas&, const Canvas&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

// Straight RGBA rows, as PNG files and RgbaImage hold them.
std::vector<std::uint8_t> to_rgba(const Canvas& canvas);
// The frame as PNG file bytes (straight RGBA); empty for an empty frame.
std::vector<std::uint8_t> encode_png(const Canvas& canvas);
Status write_png(const Canvas& canvas, const std::filesystem::path& path);

}  // namespace tessaron::ui

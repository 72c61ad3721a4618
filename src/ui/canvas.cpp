/*
 * Converts colours to and from packed premultiplied pixels, keeps a canvas's pixel buffer in step
 * with its size, and exports a frame as PNG. Export runs from write_png through encode_png to
 * to_rgba, which undoes the premultiplication pixel by pixel because PNG stores straight colour.
 */
#include "ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <stb_image_write.h>

namespace tessaron::ui {

namespace {
std::uint32_t to_byte(float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

Pixel premultiply(Color c) {
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  // Half-transparent white gives 0x80808080: 0.5 * 255 is 127.5, which rounds to 128 in all four
  // bytes.
  return (to_byte(a) << 24) | (to_byte(c.r * a) << 16) | (to_byte(c.g * a) << 8) | to_byte(c.b * a);
}

Rgba8 unpremultiply(Pixel p) {
  const std::uint32_t a = p >> 24;
  if (a == 0) return {};
  const auto channel = [a](std::uint32_t v) {
    // Adding a / 2 rounds to nearest. The cap matters when a channel exceeds its alpha: 200 over
    // alpha 100 gives 510, which would wrap in 8 bits.
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
  };
  return {channel((p >> 16) & 0xFF), channel((p >> 8) & 0xFF), channel(p & 0xFF), static_cast<std::uint8_t>(a)};
}

Canvas::Canvas(int width, int height) { resize(width, height); }

void Canvas::resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Wipes the old pixels to transparent even when the size is unchanged.
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
}

void Canvas::clear(Color color) { std::fill(pixels_.begin(), pixels_.end(), premultiply(color)); }

std::vector<std::uint8_t> to_rgba(const Canvas& canvas) {
  std::vector<std::uint8_t> out;
  out.reserve(canvas.pixels().size() * 4);
  for (const Pixel p : canvas.pixels()) {
    const Rgba8 c = unpremultiply(p);
    out.insert(out.end(), {c.r, c.g, c.b, c.a});
  }
  return out;
}

std::vector<std::uint8_t> encode_png(const Canvas& canvas) {
  std::vector<std::uint8_t> png;
  if (canvas.empty()) return png;
  const auto rgba = to_rgba(canvas);
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
  };
  if (!stbi_write_png_to_func(append, &png, canvas.width(), canvas.height(), 4, rgba.data(), canvas.width() * 4)) {
    // Drops partial output, so that write_png can take an empty result as failure.
    png.clear();
  }
  return png;
}

Status write_png(const Canvas& canvas, const std::filesystem::path& path) {
  if (canvas.empty()) return Error{"empty frame"};
  const auto png = encode_png(canvas);
  if (png.empty()) return Error{"cannot encode PNG"};
  // Opened only after encoding worked, so a failed encode leaves an existing file alone.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) return Error{"cannot write " + path.string()};
  return success();
}

}  // namespace tessaron::ui

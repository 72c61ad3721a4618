/*
 * Draws the mark at several sizes and turns it into the bytes of an icon file and two PNG files,
 * then writes them to disk. Each small canvas becomes a bitmap with a mask, the 256-pixel one a
 * PNG, and both kinds are packed behind one directory. Everything is built in memory first, so the
 * disk is touched only once all pictures are encoded.
 */
#include "icon/icon_files.h"

#include <fstream>

#include "icon/icon_art.h"

namespace tessaron::icon {
namespace {

// Low byte first, as the ICO and BMP formats require: 0x0120 goes out as 20 01. Bits above the
// lowest 16 are dropped.
void put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// A BITMAPINFOHEADER, the colour rows and the AND mask, both bottom-up. The
// height counts both halves, as icon DIBs do. Colours are straight BGRA.
Bytes dib_entry(const ui::Canvas& image) {
  const auto w = static_cast<std::uint32_t>(image.width());
  const auto h = static_cast<std::uint32_t>(image.height());
  // Mask rows hold one bit per pixel, padded to whole 32-bit words: 48 pixels need 6 bytes but
  // take 8.
  const std::uint32_t mask_stride = ((w + 31) / 32) * 4;
  Bytes out;
  put32(out, 40);
  put32(out, w);
  put32(out, h * 2);
  put16(out, 1);   // planes
  put16(out, 32);  // bits per pixel
  put32(out, 0);   // BI_RGB
  put32(out, w * h * 4 + mask_stride * h);
  put32(out, 0);
  put32(out, 0);
  put32(out, 0);
  put32(out, 0);
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) {
      const ui::Rgba8 c = image.rgba(x, y);
      out.insert(out.end(), {c.b, c.g, c.r, c.a});
    }
  }
  // Programs that ignore the alpha channel draw through the mask's set bits.
  for (int y = image.height() - 1; y >= 0; --y) {
    Bytes row(mask_stride, 0);
    for (int x = 0; x < image.width(); ++x) {
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in row[1].
      if (image.rgba(x, y).a < 128) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

Bytes ico_bytes(std::span<const ui::Canvas> dibs, std::span<const ui::Canvas> pngs) {
  struct Entry {
    int width, height;
    Bytes data;
  };
  // Encoded before the directory is written, because each directory record states its picture's
  // length and offset.
  std::vector<Entry> entries;
  for (const auto& image : dibs) entries.push_back({image.width(), image.height(), dib_entry(image)});
  for (const auto& image : pngs) entries.push_back({image.width(), image.height(), ui::encode_png(image)});

  Bytes out;
  put16(out, 0);
  put16(out, 1);  // an icon, not a cursor
  put16(out, static_cast<std::uint32_t>(entries.size()));
  // Pictures start after the 6-byte header and 16 bytes per record, so at 86 with five entries.
  auto offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
  for (const auto& entry : entries) {
    // A width or height of 256 is written as 0.
    out.push_back(static_cast<std::uint8_t>(entry.width & 0xFF));
    out.push_back(static_cast<std::uint8_t>(entry.height & 0xFF));
    out.push_back(0);  // colours in a palette: none
    out.push_back(0);
    put16(out, 1);
    put16(out, 32);
    put32(out, static_cast<std::uint32_t>(entry.data.size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(entry.data.size());
  }
  // Must keep the directory's order, or the offsets point at the wrong pictures.
  for (const auto& entry : entries) out.insert(out.end(), entry.data.begin(), entry.data.end());
  return out;
}

std::vector<AssetFile> icon_assets() {
  const ui::Canvas dibs[] = {draw_mark(16), draw_mark(24), draw_mark(32), draw_mark(48)};
  const ui::Canvas pngs[] = {draw_mark(256)};
  return {
      {"icon.ico", ico_bytes(dibs, pngs)},
      {"icon.png", ui::encode_png(draw_mark(64))},
      {"tessaron_logo.png", ui::encode_png(draw_mark(96))},
  };
}

Status write_icon_assets(const std::filesystem::path& directory) {
  for (const auto& file : icon_assets()) {
    const auto path = directory / file.name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    // The first failure ends the loop; files written before it stay in place.
    if (!out) return Error{"cannot write " + path.string()};
  }
  return success();
}

}  // namespace tessaron::icon

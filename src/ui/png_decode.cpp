#include "ui/png_decode.h"

#include <stb_image.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/files.h"

namespace tessaron::ui {
namespace {

// The file's chunks as the decoder should see them, up to the end marker, or
// nothing when a chunk claims more bytes than the file has or the marker never
// comes (the decoder refuses such a file anyway). It reserves what a data
// chunk's length field claims before reading it, so a 100-byte file could make
// it allocate a gigabyte. Empty data chunks are left out, because the decoder
// would copy their nothing into a buffer it has not allocated yet.
std::optional<std::string> checked_chunks(std::string_view png) {
  constexpr std::size_t kSignature = 8;
  constexpr std::size_t kFraming = 12;  // length, type and checksum around the data
  if (png.size() < kSignature) return std::nullopt;
  std::string kept(png.substr(0, kSignature));
  for (std::size_t at = kSignature; at + kFraming <= png.size();) {
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < 4; ++i) length = (length << 8) | static_cast<unsigned char>(png[at + i]);
    if (length > png.size() - at - kFraming) return std::nullopt;
    const std::string_view type = png.substr(at + 4, 4);
    if (length != 0 || type != "IDAT") kept += png.substr(at, kFraming + length);
    at += kFraming + length;
    if (type == "IEND") return kept;
  }
  return std::nullopt;
}

}  // namespace

std::optional<RgbaImage> decode_png(std::string_view bytes) {
  // The decoder takes an int length; checked_chunks refuses what is shorter than a signature.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  int width = 0;
  int height = 0;
  int channels = 0;
  const auto png = checked_chunks(bytes);
  if (!png) return std::nullopt;
  const auto* data = reinterpret_cast<const stbi_uc*>(png->data());
  const auto size = static_cast<int>(png->size());
  // The header alone can claim a picture of gigabytes, which the decoder would
  // allocate before finding the data short; read the size first.
  if (stbi_info_from_memory(data, size, &width, &height, &channels) == 0 || width > static_cast<int>(kMaxPictureSide) ||
      height > static_cast<int>(kMaxPictureSide)) {
    return std::nullopt;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, STBI_rgb_alpha);
  if (pixels == nullptr) return std::nullopt;
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return RgbaImage(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), std::move(rgba));
}

std::optional<RgbaImage> load_png(const std::filesystem::path& path) {
  const auto bytes = read_file_bytes(path);
  if (!bytes) return std::nullopt;
  return decode_png(*bytes);
}

}  // namespace tessaron::ui

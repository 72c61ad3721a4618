#pragma once
// PNG files read into pictures, with the checks that keep a crafted file from
// making the decoder reserve what its header or chunk lengths claim.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/rgba_image.h"

namespace tessaron::ui {

// The widest and tallest picture read: the icon and the logo are 64 and 96
// pixels, Windows shows icons at 256 at most, and 1024 keeps a picture to 4 MiB.
inline constexpr std::uint32_t kMaxPictureSide = 1024;

// A PNG file decoded to 8-bit RGBA; nothing when it is missing, not a PNG or
// larger than kMaxPictureSide either way.
std::optional<RgbaImage> load_png(const std::filesystem::path& path);
// The same for the file's bytes.
std::optional<RgbaImage> decode_png(std::string_view bytes);

}  // namespace tessaron::ui

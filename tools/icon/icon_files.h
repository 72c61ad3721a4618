#pragma once
// The program's picture files: icon.ico (16, 24, 32 and 48 pixels as 32-bit
// DIBs with an AND mask, 256 as PNG), icon.png and tessaron_logo.png.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"
#include "ui/canvas.h"

namespace tessaron::icon {

using Bytes = std::vector<std::uint8_t>;

// An .ico holding each of `dibs` as a 32-bit BGRA DIB entry and each of
// `pngs` as a PNG entry, in that order. Every image is at most 256 pixels wide.
Bytes ico_bytes(std::span<const ui::Canvas> dibs, std::span<const ui::Canvas> pngs);

struct AssetFile {
  std::string name;
  Bytes bytes;
};

// Every file under assets/ that tessaron-icon makes, rendered afresh.
std::vector<AssetFile> icon_assets();

// Writes icon_assets() into `directory`, which must exist.
Status write_icon_assets(const std::filesystem::path& directory);

}  // namespace tessaron::icon

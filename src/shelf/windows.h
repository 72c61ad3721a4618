#pragma once
// The attributes the shelf's two windows open with, and their titles.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/rgba_image.h"
#include "shelf/state.h"
#include "ui/window.h"

namespace tessaron::shelf {

inline constexpr const char* kShelfTitle = "Tessaron Shelf";
inline constexpr const char* kSettingsTitle = "Tessaron Settings";

// A borderless, transparent, always-on-top strip outside the task bar that
// ignores close requests, at `initial_window_rect`.
ui::WindowSettings shelf_window_settings(const AppConfig& config, Rect monitor, DockPosition dock);
// A normal decorated 480 x 620 window centred on the screen.
ui::WindowSettings settings_window_settings(std::optional<RgbaImage> icon);

// "Tessaron Settings" for the settings window, "Tessaron Shelf" for every other.
std::string window_title(const ShelfState& state, ui::WindowId window);

// The widest and tallest picture read: the icon and the logo are 64 and 96
// pixels, Windows shows icons at 256 at most, and 1024 keeps a picture to 4 MiB.
inline constexpr std::uint32_t kMaxPictureSide = 1024;

// A PNG file decoded to 8-bit RGBA; nothing when it is missing, not a PNG or
// larger than kMaxPictureSide either way.
std::optional<RgbaImage> load_png(const std::filesystem::path& path);
// The same for the file's bytes.
std::optional<RgbaImage> decode_png(std::string_view bytes);

}  // namespace tessaron::shelf

/*
 * Supplies the opening attributes and titles of the shelf and settings windows, and turns PNG data
 * into RGBA pictures. Reading from a path loads the bytes first and then shares the in-memory
 * decoder, so both ways give an empty result on failure instead of throwing an error of their own.
 */
#include "shelf/windows.h"

#include <stb_image.h>

#include <limits>
#include <vector>

#include "core/files.h"

namespace tessaron::shelf {

ui::WindowSettings shelf_window_settings(const AppConfig& config, Rect monitor, DockPosition dock) {
  const ui::Rectangle rect = initial_window_rect(config, monitor, dock);
  ui::WindowSettings s;
  s.position = ui::WindowPosition::at(rect.position());
  s.size = rect.size();
  s.visible = true;
  s.resizable = false;
  s.decorations = false;
  s.transparent = true;
  s.level = ui::WindowLevel::AlwaysOnTop;
  s.accepts_file_drops = false;
  s.shown_in_taskbar = false;
  s.shadow = false;
  s.close_on_request = false;
  return s;
}

ui::WindowSettings settings_window_settings(std::optional<RgbaImage> icon) {
  ui::WindowSettings s;
  s.position = ui::WindowPosition::centered();
  s.size = {480, 620};
  s.visible = true;
  s.resizable = true;
  s.decorations = true;
  s.transparent = false;
  s.level = ui::WindowLevel::Normal;
  // The icon is taken by value and moved on, so its pixels need no second copy here.
  s.icon = std::move(icon);
  s.accepts_file_drops = true;
  s.shown_in_taskbar = true;
  s.shadow = false;
  s.close_on_request = true;
  return s;
}

std::string window_title(const ShelfState& state, ui::WindowId window) {
  return state.settings_window == window ? kSettingsTitle : kShelfTitle;
}

std::optional<RgbaImage> decode_png(std::string_view bytes) {
  // stb_image takes the length as an int, so a larger size has to be refused before the cast
  // below.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &width, &height, &channels, STBI_rgb_alpha);
  if (pixels == nullptr) return std::nullopt;
  // Four bytes per pixel whatever the file holds, because STBI_rgb_alpha forces that layout; 64 x
  // 64 gives 16384 bytes. The cast comes first so that the product is computed as size_t, not int.
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  // stb_image owns the buffer's allocation, so it is released through the library once the pixels
  // are copied.
  stbi_image_free(pixels);
  return RgbaImage(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), std::move(rgba));
}

std::optional<RgbaImage> load_png(const std::filesystem::path& path) {
  const auto bytes = read_file_bytes(path);
  if (!bytes) return std::nullopt;
  return decode_png(*bytes);
}

}  // namespace tessaron::shelf

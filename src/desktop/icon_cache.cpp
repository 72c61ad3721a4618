#include "desktop/icon_cache.h"

#include <utility>

#include "desktop/process_identity.h"
#include "platform/desktop_text.h"

namespace tessaron {
namespace {

// Only a bare file name may be joined to the system directory: a name from
// groups.json such as "..\x.exe" or "" must not point anywhere else.
bool is_bare_file_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos;
}

std::optional<RgbaImage> icon_without_path(IconSource& icons, ProcessSystem& processes, const std::string& name) {
  if (is_bare_file_name(name)) {
    const std::string system_path = std::string(kSystemDirectory) + name;
    if (icons.file_exists(utf16_from_utf8(system_path))) {
      if (auto icon = extract_icon(icons, system_path)) return icon;
    }
  }
  // The first running process of that name decides, even when its extraction fails.
  if (const auto path = find_process_path(processes, name)) return extract_icon(icons, *path);
  return std::nullopt;
}

}  // namespace

std::optional<RgbaImage> IconCache::cached(const std::string& name) const {
  const auto found = entries_.find(name);
  return found == entries_.end() ? std::nullopt : found->second;
}

std::optional<RgbaImage> IconCache::lookup(const std::string& name, const std::optional<std::string>& executable_path) {
  if (const auto found = entries_.find(name); found != entries_.end()) return found->second;
  auto icon = executable_path ? extract_icon(icons_, *executable_path) : icon_without_path(icons_, processes_, name);
  entries_.emplace(name, icon);
  return icon;
}

std::optional<RgbaImage> extract_icon(IconSource& icons, std::string_view executable_path) {
  auto bitmap = icons.file_icon(utf16_from_utf8(executable_path));
  if (!bitmap) return std::nullopt;
  return rgba_from_bgra(std::move(*bitmap));
}

std::optional<RgbaImage> rgba_from_bgra(BgraBitmap bitmap) {
  if (bitmap.width == 0 || bitmap.height == 0) return std::nullopt;
  if (bitmap.bytes.size() != std::size_t{bitmap.width} * bitmap.height * 4) return std::nullopt;
  for (std::size_t i = 0; i + 3 < bitmap.bytes.size(); i += 4) rgba_from_bgra_pixel(&bitmap.bytes[i], &bitmap.bytes[i]);
  return RgbaImage(bitmap.width, bitmap.height, std::move(bitmap.bytes));
}

}  // namespace tessaron

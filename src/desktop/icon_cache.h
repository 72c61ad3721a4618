#pragma once
// Application icons, extracted once per process name for the life of the worker.
// Only the worker thread uses the cache, so it is a plain map: no lock is held
// while the shell extracts an icon.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/rgba_image.h"
#include "platform/icon_source.h"
#include "platform/process_system.h"

namespace tessaron {

// Where a process name is looked for when no executable path is known.
inline constexpr std::string_view kSystemDirectory = "C:\\Windows\\System32\\";

// Process name (case-sensitive) -> icon, or nothing for a failed extraction,
// which is remembered and never retried.
class IconCache {
 public:
  IconCache(IconSource& icons, ProcessSystem& processes) : icons_(icons), processes_(processes) {}
  IconCache(const IconCache&) = delete;
  IconCache& operator=(const IconCache&) = delete;

  // Whether `name` has been looked up, successfully or not.
  bool contains(const std::string& name) const { return entries_.contains(name); }

  // The icon looked up for `name`, or nothing when it was not found or not looked up yet.
  std::optional<RgbaImage> cached(const std::string& name) const;

  // The cached icon for `name`; on a miss it is worked out once and stored:
  // from `executable_path` when given, otherwise from the system directory, then
  // from the first running process of that name.
  std::optional<RgbaImage> lookup(const std::string& name, const std::optional<std::string>& executable_path);

 private:
  IconSource& icons_;
  ProcessSystem& processes_;
  std::unordered_map<std::string, std::optional<RgbaImage>> entries_;
};

// The shell's large icon of an executable file as RGBA.
std::optional<RgbaImage> extract_icon(IconSource& icons, std::string_view executable_path);

// B, G, R, A pixels to R, G, B, A, as a picture; nothing when the buffer does not
// match its size.
std::optional<RgbaImage> rgba_from_bgra(BgraBitmap bitmap);

}  // namespace tessaron

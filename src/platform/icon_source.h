#pragma once
// Application icons from executable files, through the shell.

#include <optional>
#include <string>

#include "platform/desktop_bitmap.h"

namespace tessaron {

class IconSource {
 public:
  IconSource() = default;
  IconSource(const IconSource&) = delete;
  IconSource& operator=(const IconSource&) = delete;
  virtual ~IconSource() = default;

  // Whether a metadata query on the path succeeds.
  virtual bool file_exists(const std::u16string& path) = 0;

  // The shell's large icon for the file (SHGetFileInfoW with SHGFI_ICON), read
  // from its colour bitmap with GetDIBits. Nothing when there is no icon, no
  // colour bitmap, no size, or the pixels cannot be read.
  virtual std::optional<BgraBitmap> file_icon(const std::u16string& path) = 0;
};

}  // namespace tessaron

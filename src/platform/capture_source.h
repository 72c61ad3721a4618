#pragma once
// Asking a window to paint itself into an off-screen bitmap.

#include <cstdint>
#include <optional>

#include "core/model.h"
#include "platform/desktop_bitmap.h"

namespace tessaron {

class CaptureSource {
 public:
  CaptureSource() = default;
  CaptureSource(const CaptureSource&) = delete;
  CaptureSource& operator=(const CaptureSource&) = delete;
  virtual ~CaptureSource() = default;

  // PrintWindow (full content, then plain) into a screen-compatible bitmap of
  // width x height, read back with GetDIBits. Nothing when the pixels cannot be
  // read; a window that did not paint gives the bitmap's untouched content.
  virtual std::optional<BgraBitmap> paint_window(WindowHandle window, std::int32_t width, std::int32_t height) = 0;
};

}  // namespace tessaron

#pragma once
// Pixels handed to the system: the frame a window shows, and window icons.

#include <windows.h>

#include <optional>

#include "core/rgba_image.h"
#include "core/win32/handles.h"
#include "ui/canvas.h"

namespace tessaron::ui {

// A top-down 32-bit DIB section selected into a memory DC: the frame as GDI
// and UpdateLayeredWindow read it.
class Surface {
 public:
  Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Copies the frame in, resizing the section when its size changed; false
  // when the system refused a new section.
  bool fill(const Canvas& frame);
  // Shows the frame on a layered window, blended by its alpha (UpdateLayeredWindow).
  void show_layered(HWND window) const;
  // Answers WM_PAINT with the frame, or before there is one with black of
  // zero alpha, which is clear where the compositor blends by alpha.
  void paint(HWND window) const;

 private:
  // In this order, so the section is unselected before it goes, and it before the DC.
  tessaron::win32::UniqueMemoryDc dc_;
  tessaron::win32::UniqueBitmap bitmap_;
  std::optional<tessaron::win32::ScopedSelection> selection_;
  void* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// A window icon from straight RGBA pixels; none for an empty image or when
// the system refuses.
tessaron::win32::UniqueIcon icon_from(const RgbaImage& image);

}  // namespace tessaron::ui

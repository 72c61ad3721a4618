#pragma once
// Asking a window to paint itself into an off-screen bitmap, or copying what
// the screen shows of it.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/geometry.h"
#include "core/records.h"
#include "core/step_times.h"
#include "platform/desktop_bitmap.h"

namespace tessaron {

// A painted window's pixels where the capture source keeps them: B, G, R, A,
// `stride` bytes from the start of one row to the start of the row below it
// (negative when the rows lie bottom row first). Borrowed: valid until the
// next paint or the end of the pass.
struct BgraPixels {
  const std::uint8_t* data = nullptr;  // the top row
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::ptrdiff_t stride = 0;

  const std::uint8_t* row(std::uint32_t y) const { return data + static_cast<std::ptrdiff_t>(y) * stride; }
};

class CaptureSource {
 public:
  CaptureSource() = default;
  CaptureSource(const CaptureSource&) = delete;
  CaptureSource& operator=(const CaptureSource&) = delete;
  virtual ~CaptureSource() = default;

  // PrintWindow (full content, then plain) into a bitmap of at least width x
  // height. Nothing when the pixels cannot be read; a window that did not
  // paint gives zeros. The steps' times go to `profile` when one is given.
  virtual std::optional<BgraPixels> paint_window(WindowHandle window, std::int32_t width, std::int32_t height,
                                                 StepTimes* profile) = 0;
  // What the screen shows in `area` (screen pixels), copied into the same
  // bitmap a paint uses: a window that paints nothing when asked is still
  // drawn on the screen. Nothing when the pixels cannot be read.
  virtual std::optional<BgraPixels> copy_screen(Rect area, StepTimes* profile) = 0;
  // The largest width and height the coming pass will paint, so that what the
  // pass's captures share is sized once; a window larger than that still fits.
  virtual void begin_pass(std::int32_t width, std::int32_t height) {
    (void)width;
    (void)height;
  }
  // The end of a pass: what the captures shared may be given back, or kept
  // for the next pass.
  virtual void end_pass() {}
};

}  // namespace tessaron

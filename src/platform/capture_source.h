#pragma once
// Asking a window to paint itself into an off-screen bitmap.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/model.h"
#include "core/step_times.h"
#include "platform/desktop_bitmap.h"

namespace tessaron {

// A painted window's pixels where the capture source keeps them: B, G, R, A,
// rows from top to bottom, `stride` bytes apart. Borrowed: valid until the
// next paint or the end of the pass.
struct BgraPixels {
  const std::uint8_t* data = nullptr;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t stride = 0;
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
  // The captures of one pass share a bitmap that grows to the largest window;
  // the end of the pass gives it back, so an idle program holds none.
  virtual void end_pass() {}
};

}  // namespace tessaron

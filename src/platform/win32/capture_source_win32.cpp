#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/win32/desktop_handles.h"
#include "platform/win32/desktop_win32.h"

#ifndef PW_RENDERFULLCONTENT
#define PW_RENDERFULLCONTENT 0x00000002
#endif

namespace tessaron {

// What the captures of one pass share: a memory DC holding a top-down 32-bit
// DIB section as large as the largest window so far. PrintWindow paints
// straight into memory we can read, so there is no GetDIBits copy and no
// buffer of our own to allocate and zero per window.
struct Win32CaptureSource::Pass {
  win32::UniqueMemoryDc memory;
  win32::UniqueBitmap bitmap;
  HGDIOBJ original = nullptr;  // what the memory DC held before our bitmap
  std::uint8_t* bits = nullptr;
  LONG width = 0;
  LONG height = 0;

  ~Pass() {
    // A bitmap is deleted only once no DC holds it.
    if (original) SelectObject(memory.get(), original);
  }

  enum class Held { Failed, Fresh, Reused };

  // A new section comes zeroed; a reused one still holds the last window.
  Held hold_at_least(LONG wanted_width, LONG wanted_height) {
    if (bitmap && wanted_width <= width && wanted_height <= height) return Held::Reused;
    const LONG new_width = std::max(width, wanted_width);
    const LONG new_height = std::max(height, wanted_height);
    auto info = win32::top_down_32bit_info(new_width, new_height);
    void* new_bits = nullptr;
    win32::UniqueBitmap grown(CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &new_bits, nullptr, 0));
    if (!grown || !new_bits) return Held::Failed;
    const HGDIOBJ previous = SelectObject(memory.get(), grown.get());
    if (!previous || previous == HGDI_ERROR) return Held::Failed;
    if (!original) original = previous;
    bitmap = std::move(grown);  // the old one is no longer selected
    bits = static_cast<std::uint8_t*>(new_bits);
    width = new_width;
    height = new_height;
    return Held::Fresh;
  }
};

Win32CaptureSource::Win32CaptureSource() = default;
Win32CaptureSource::~Win32CaptureSource() = default;

std::optional<BgraPixels> Win32CaptureSource::paint_window(WindowHandle window, std::int32_t width,
                                                           std::int32_t height, StepTimes* profile) {
  if (width <= 0 || height <= 0) return std::nullopt;
  {
    const TimedStep step(profile, "capture: DC and bitmap");
    if (!pass_) {
      win32::UniqueMemoryDc memory(CreateCompatibleDC(nullptr));
      if (!memory) return std::nullopt;
      pass_ = std::make_unique<Pass>();
      pass_->memory = std::move(memory);
    }
    const auto held = pass_->hold_at_least(width, height);
    if (held == Pass::Held::Failed) return std::nullopt;
    if (held == Pass::Held::Reused) {
      // The bitmap held another window: a window that paints nothing must
      // still give zeros, as a new bitmap would.
      const TimedStep clear(profile, "capture: clear");
      const std::size_t stride = std::size_t(pass_->width) * 4;
      for (std::size_t row = 0; row < std::size_t(height); ++row) {
        std::memset(pass_->bits + row * stride, 0, std::size_t(width) * 4);
      }
    }
  }
  {
    const TimedStep step(profile, "capture: PrintWindow");
    // Windows drawn by DirectX paint only with full content; older systems may
    // refuse the flag, so plain painting is the fall-back.
    if (!PrintWindow(win32::to_hwnd(window), pass_->memory.get(), PW_RENDERFULLCONTENT)) {
      PrintWindow(win32::to_hwnd(window), pass_->memory.get(), 0);
    }
    // Drawing may still sit in GDI's batch; the bits are read directly.
    GdiFlush();
  }
  return BgraPixels{pass_->bits, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                    std::size_t(pass_->width) * 4};
}

void Win32CaptureSource::end_pass() { pass_.reset(); }

}  // namespace tessaron

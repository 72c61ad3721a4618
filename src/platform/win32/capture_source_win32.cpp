#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/win32/desktop_handles.h"
#include "platform/win32/desktop_win32.h"

#ifndef PW_RENDERFULLCONTENT
#define PW_RENDERFULLCONTENT 0x00000002
#endif

namespace tessaron {

// What the captures of one pass share: a memory DC holding a screen-compatible
// bitmap as large as the largest window so far, and the buffer GetDIBits reads
// it into. Making a Full HD bitmap costs more than painting into it (measured
// under Wine), so it is made once per pass, not once per window. (A DIB
// section, read in place, paints far slower there.)
struct Win32CaptureSource::Pass {
  win32::UniqueMemoryDc memory;
  win32::UniqueBitmap bitmap;
  HGDIOBJ original = nullptr;  // what the memory DC held before our bitmap
  LONG width = 0;
  LONG height = 0;
  // Zeroed only where it grows: GetDIBits fills every byte that is read, but
  // under Wine it writes into pages never touched before some hundred times
  // slower than a memset touches them first (measured: 66 ms against 0.9 ms
  // for Full HD).
  std::vector<std::uint8_t> pixels;

  ~Pass() {
    // A bitmap is deleted only once no DC holds it.
    if (original) SelectObject(memory.get(), original);
  }

  enum class Held { Failed, Fresh, Reused };

  // A new bitmap comes black; a reused one still holds the last window.
  Held hold_at_least(HDC screen, LONG wanted_width, LONG wanted_height) {
    if (bitmap && wanted_width <= width && wanted_height <= height) return Held::Reused;
    const LONG new_width = std::max(width, wanted_width);
    const LONG new_height = std::max(height, wanted_height);
    win32::UniqueBitmap grown(CreateCompatibleBitmap(screen, new_width, new_height));
    if (!grown) return Held::Failed;
    const HGDIOBJ previous = SelectObject(memory.get(), grown.get());
    if (!previous || previous == HGDI_ERROR) return Held::Failed;
    if (!original) original = previous;
    bitmap = std::move(grown);  // the old one is no longer selected
    width = new_width;
    height = new_height;
    return Held::Fresh;
  }

  std::uint8_t* buffer_for(std::size_t bytes) {
    if (bytes > pixels.size()) pixels.resize(bytes);
    return pixels.data();
  }
};

Win32CaptureSource::Win32CaptureSource() = default;
Win32CaptureSource::~Win32CaptureSource() = default;

std::optional<BgraPixels> Win32CaptureSource::paint_window(WindowHandle window, std::int32_t width,
                                                           std::int32_t height, StepTimes* profile) {
  if (width <= 0 || height <= 0) return std::nullopt;
  {
    const TimedStep step(profile, "capture: DC and bitmap");
    const win32::UniqueScreenDc screen(GetDC(nullptr));
    if (!screen) return std::nullopt;
    if (!pass_) {
      win32::UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
      if (!memory) return std::nullopt;
      pass_ = std::make_unique<Pass>();
      pass_->memory = std::move(memory);
    }
    const auto held = pass_->hold_at_least(screen.get(), width, height);
    if (held == Pass::Held::Failed) return std::nullopt;
    if (held == Pass::Held::Reused) {
      // A window that paints nothing must still give black, as a new bitmap would.
      const TimedStep clear(profile, "capture: clear");
      PatBlt(pass_->memory.get(), 0, 0, width, height, BLACKNESS);
    }
  }
  {
    const TimedStep step(profile, "capture: PrintWindow");
    // Windows drawn by DirectX paint only with full content; older systems may
    // refuse the flag, so plain painting is the fall-back.
    if (!PrintWindow(win32::to_hwnd(window), pass_->memory.get(), PW_RENDERFULLCONTENT)) {
      PrintWindow(win32::to_hwnd(window), pass_->memory.get(), 0);
    }
  }
  const TimedStep step(profile, "capture: GetDIBits");
  // The whole bitmap, top row first: which rows a partial read gives differs
  // between top-down and bottom-up headers, a whole one has no such question.
  // The window is its first `height` rows, each the bitmap's whole width.
  const std::size_t stride = std::size_t(pass_->width) * 4;
  std::uint8_t* pixels = pass_->buffer_for(stride * std::size_t(pass_->height));
  auto header = win32::top_down_32bit_info(pass_->width, pass_->height);
  // GetDIBits wants the bitmap out of any DC; it goes back in for the next window.
  SelectObject(pass_->memory.get(), pass_->original);
  const int rows = GetDIBits(pass_->memory.get(), pass_->bitmap.get(), 0, static_cast<UINT>(pass_->height), pixels,
                             &header, DIB_RGB_COLORS);
  SelectObject(pass_->memory.get(), pass_->bitmap.get());
  if (rows != pass_->height) return std::nullopt;
  return BgraPixels{pixels, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), stride};
}

void Win32CaptureSource::end_pass() { pass_.reset(); }

}  // namespace tessaron

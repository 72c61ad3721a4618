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

Win32CaptureSource::Win32CaptureSource(BetweenPasses between_passes) : between_passes_(between_passes) {}
Win32CaptureSource::~Win32CaptureSource() = default;

bool Win32CaptureSource::hold_bitmap(std::int32_t width, std::int32_t height, Clearing clearing, StepTimes* profile) {
  const TimedStep step(profile, "capture: DC and bitmap");
  const win32::UniqueScreenDc screen(GetDC(nullptr));
  if (!screen) return false;
  if (!pass_) {
    win32::UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
    if (!memory) return false;
    pass_ = std::make_unique<Pass>();
    pass_->memory = std::move(memory);
  }
  const auto held =
      pass_->hold_at_least(screen.get(), std::max<LONG>(width, pass_width_), std::max<LONG>(height, pass_height_));
  if (held == Pass::Held::Failed) return false;
  if (held == Pass::Held::Reused && clearing == Clearing::Black) {
    // A window that paints nothing must still give black, as a new bitmap would.
    const TimedStep clear(profile, "capture: clear");
    PatBlt(pass_->memory.get(), 0, 0, width, height, BLACKNESS);
  }
  return true;
}

std::optional<BgraPixels> Win32CaptureSource::read_back(std::int32_t width, std::int32_t height, StepTimes* profile) {
  const TimedStep step(profile, "capture: GetDIBits");
  // Only the picture's own rows, each the bitmap's whole width. A bottom-up
  // header numbers scan lines from the bitmap's bottom row, so the picture's
  // `height` rows from the top are the last `height` scan lines, and they
  // arrive bottom row first. (Which rows a partial top-down read gives is not
  // as well defined.) Reading the whole bitmap for every window cost most of
  // a pass once a large window had grown it.
  const std::ptrdiff_t row_bytes = std::ptrdiff_t(pass_->width) * 4;
  std::uint8_t* pixels = pass_->buffer_for(std::size_t(row_bytes) * std::size_t(height));
  auto header = win32::bottom_up_32bit_info(pass_->width, pass_->height);
  // GetDIBits wants the bitmap out of any DC; it goes back in for the next window.
  SelectObject(pass_->memory.get(), pass_->original);
  const int rows = GetDIBits(pass_->memory.get(), pass_->bitmap.get(), static_cast<UINT>(pass_->height - height),
                             static_cast<UINT>(height), pixels, &header, DIB_RGB_COLORS);
  SelectObject(pass_->memory.get(), pass_->bitmap.get());
  if (rows != height) return std::nullopt;
  return BgraPixels{pixels + row_bytes * (height - 1), static_cast<std::uint32_t>(width),
                    static_cast<std::uint32_t>(height), -row_bytes};
}

std::optional<BgraPixels> Win32CaptureSource::paint_window(WindowHandle window, std::int32_t width, std::int32_t height,
                                                           StepTimes* profile) {
  if (width <= 0 || height <= 0) return std::nullopt;
  if (!hold_bitmap(width, height, Clearing::Black, profile)) return std::nullopt;
  {
    const TimedStep step(profile, "capture: PrintWindow");
    // Windows drawn by DirectX paint only with full content; older systems may
    // refuse the flag, so plain painting is the fall-back.
    if (!PrintWindow(win32::to_hwnd(window), pass_->memory.get(), PW_RENDERFULLCONTENT)) {
      PrintWindow(win32::to_hwnd(window), pass_->memory.get(), 0);
    }
  }
  return read_back(width, height, profile);
}

std::optional<BgraPixels> Win32CaptureSource::copy_screen(Rect area, StepTimes* profile) {
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  // The copy covers every pixel it reads back, so nothing needs clearing.
  if (!hold_bitmap(area.width, area.height, Clearing::None, profile)) return std::nullopt;
  {
    const TimedStep step(profile, "capture: screen copy");
    const win32::UniqueScreenDc screen(GetDC(nullptr));
    if (!screen) return std::nullopt;
    // Without CAPTUREBLT: layered windows (the shelf itself, under Wine) stay out.
    if (!BitBlt(pass_->memory.get(), 0, 0, area.width, area.height, screen.get(), area.x, area.y, SRCCOPY)) {
      return std::nullopt;
    }
  }
  return read_back(area.width, area.height, profile);
}

void Win32CaptureSource::begin_pass(std::int32_t width, std::int32_t height) {
  pass_width_ = std::max(width, 0);
  pass_height_ = std::max(height, 0);
  // A kept bitmap of another size than the pass needs is made again at the
  // right one, so it never stays larger than the largest window.
  if (pass_ && (pass_->width != pass_width_ || pass_->height != pass_height_)) pass_.reset();
}

void Win32CaptureSource::end_pass() {
  pass_width_ = 0;
  pass_height_ = 0;
  if (between_passes_ == BetweenPasses::Release) pass_.reset();
}

}  // namespace tessaron

#include <windows.h>

#include "platform/win32/desktop_handles.h"
#include "platform/win32/desktop_win32.h"

#ifndef PW_RENDERFULLCONTENT
#define PW_RENDERFULLCONTENT 0x00000002
#endif

namespace tessaron {

std::optional<BgraBitmap> Win32CaptureSource::paint_window(WindowHandle window, std::int32_t width,
                                                           std::int32_t height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const win32::UniqueScreenDc screen(GetDC(nullptr));
  if (!screen) return std::nullopt;
  const win32::UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
  if (!memory) return std::nullopt;
  const win32::UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), width, height));
  if (!bitmap) return std::nullopt;

  BgraBitmap pixels{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
  pixels.bytes.assign(std::size_t{pixels.width} * pixels.height * 4, 0);
  int rows = 0;
  {
    const win32::ScopedSelection selection(memory.get(), bitmap.get());
    // Windows drawn by DirectX paint only with full content; older systems may
    // refuse the flag, so plain painting is the fall-back.
    if (!PrintWindow(win32::to_hwnd(window), memory.get(), PW_RENDERFULLCONTENT)) {
      PrintWindow(win32::to_hwnd(window), memory.get(), 0);
    }
    auto header = win32::top_down_32bit_info(width, height);
    rows = GetDIBits(memory.get(), bitmap.get(), 0, static_cast<UINT>(height), pixels.bytes.data(), &header,
                     DIB_RGB_COLORS);
  }
  if (rows == 0) return std::nullopt;
  return pixels;
}

}  // namespace tessaron

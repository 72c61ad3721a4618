/*
 * Keeps a frame in memory that GDI can read, and builds icons from images. fill() copies the
 * canvas into the section, making a new one when the size differs; show_layered() or paint() then
 * puts it on a window. The two never change the section, so a window can be repainted from the
 * last fill.
 */
#include "ui/win32/win32_surface.h"

#include <cstdint>
#include <cstring>

namespace tessaron::ui {

Surface::Surface() : dc_(CreateCompatibleDC(nullptr)) {}

bool Surface::fill(const Canvas& frame) {
  if (frame.width() != width_ || frame.height() != height_) {
    // A bitmap cannot be deleted while a DC has it selected, so the selection goes first. Zeroing
    // the size makes the next fill try again if creation fails below.
    selection_.reset();
    bitmap_.reset();
    bits_ = nullptr;
    width_ = height_ = 0;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = frame.width();
    // Negative height puts the top row first in memory, so the canvas rows copy straight across.
    info.bmiHeader.biHeight = -frame.height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    tessaron::win32::UniqueBitmap bitmap(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return false;
    bitmap_ = std::move(bitmap);
    bits_ = bits;
    selection_.emplace(dc_.get(), bitmap_.get());
    width_ = frame.width();
    height_ = frame.height();
  }
  // GDI batches its calls; any still reading the section must finish before its memory is
  // overwritten.
  GdiFlush();
  std::memcpy(bits_, frame.pixels().data(), frame.pixels().size() * sizeof(Pixel));
  return true;
}

void Surface::show_layered(HWND window) const {
  const tessaron::win32::UniqueScreenDc screen(GetDC(nullptr));
  POINT origin{0, 0};
  SIZE size{width_, height_};
  // The constant alpha of 255 leaves the pixels' own alpha in charge, and AC_SRC_ALPHA expects
  // colours already multiplied by it.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(window, screen.get(), nullptr, &size, dc_.get(), &origin, 0, &blend, ULW_ALPHA);
}

void Surface::paint(HWND window) const {
  const tessaron::win32::PaintSession session(window);
  const HDC dc = session.dc();
  if (!dc) return;
  if (bits_) {
    BitBlt(dc, 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY);
  } else {
    FillRect(dc, &session.dirty(), static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
}

tessaron::win32::UniqueIcon icon_from(const RgbaImage& image) {
  if (image.empty()) return nullptr;
  const int w = static_cast<int>(image.width());
  const int h = static_cast<int>(image.height());
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = w;
  header.bV5Height = -h;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  const tessaron::win32::UniqueScreenDc screen(GetDC(nullptr));
  const tessaron::win32::UniqueBitmap color(
      CreateDIBSection(screen.get(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!color || !bits) return nullptr;
  const auto src = image.pixels();
  auto* dst = static_cast<std::uint8_t*>(bits);
  // Swaps red and blue to suit the masks above: bytes 10, 20, 30, 255 are stored as 30, 20, 10,
  // 255.
  for (std::size_t i = 0; i + 3 < src.size(); i += 4) {
    dst[i + 0] = src[i + 2];
    dst[i + 1] = src[i + 1];
    dst[i + 2] = src[i + 0];
    dst[i + 3] = src[i + 3];
  }
  // CreateIconIndirect requires a mask even when the colour bitmap has alpha.
  const tessaron::win32::UniqueBitmap mask(CreateBitmap(w, h, 1, 1, nullptr));
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask.get();
  info.hbmColor = color.get();
  // The icon holds copies of both bitmaps; ours go when this returns.
  return tessaron::win32::UniqueIcon(CreateIconIndirect(&info));
}

}  // namespace tessaron::ui

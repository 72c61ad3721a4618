/*
 * Checks for files and extracts a file's shell icon as 32-bit pixels. The icon handle is split
 * into its bitmaps, the colour one is measured, and its rows are copied top-down into a byte
 * buffer. A failure at any step gives nullopt.
 */
#include <windows.h>
// windows.h must come first.
#include <shellapi.h>

#include "platform/win32/desktop_handles.h"
#include "platform/win32/desktop_win32.h"

namespace tessaron {

bool Win32IconSource::file_exists(const std::u16string& path) {
  // Asks for attributes only, without opening the file. A directory counts as existing too.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  return GetFileAttributesExW(win32::wide(path).c_str(), GetFileExInfoStandard, &data) != FALSE;
}

std::optional<BgraBitmap> Win32IconSource::file_icon(const std::u16string& path) {
  SHFILEINFOW file_info{};
  const auto found =
      SHGetFileInfoW(win32::wide(path).c_str(), FILE_ATTRIBUTE_NORMAL, &file_info, sizeof(file_info), SHGFI_ICON);
  if (found == 0 || !file_info.hIcon) return std::nullopt;
  const win32::UniqueIcon icon(file_info.hIcon);

  ICONINFO parts{};
  if (!GetIconInfo(icon.get(), &parts)) return std::nullopt;
  // GetIconInfo creates both bitmaps for the caller, so each gets an owner before the first return
  // that could leak it.
  const win32::UniqueBitmap colour(parts.hbmColor);
  const win32::UniqueBitmap mask(parts.hbmMask);
  if (!colour) return std::nullopt;  // a monochrome icon

  BITMAP bitmap{};
  if (GetObjectW(colour.get(), sizeof(bitmap), &bitmap) == 0 || bitmap.bmWidth <= 0 || bitmap.bmHeight <= 0) {
    return std::nullopt;
  }
  const win32::UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  if (!dc) return std::nullopt;

  BgraBitmap pixels{static_cast<std::uint32_t>(bitmap.bmWidth), static_cast<std::uint32_t>(bitmap.bmHeight), {}};
  // Four bytes per pixel with no row padding: a 32 by 32 icon takes 4096 bytes.
  pixels.bytes.assign(std::size_t{pixels.width} * pixels.height * 4, 0);
  int rows = 0;
  {
    const win32::ScopedSelection selection(dc.get(), colour.get());
    auto header = win32::top_down_32bit_info(bitmap.bmWidth, bitmap.bmHeight);
    rows = GetDIBits(dc.get(), colour.get(), 0, static_cast<UINT>(bitmap.bmHeight), pixels.bytes.data(), &header,
                     DIB_RGB_COLORS);
  }
  if (rows == 0) return std::nullopt;
  return pixels;
}

}  // namespace tessaron

#pragma once
// What the desktop services share beyond the handle owners: the system's wide
// strings and the header for reading pixels back.

#include <windows.h>

#include <string>

#include "core/win32/handles.h"

namespace tessaron::win32 {

// The system's wide strings are UTF-16 on Windows.
inline std::wstring wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// A header for reading 32-bit top-down pixels with GetDIBits.
inline BITMAPINFO top_down_32bit_info(LONG width, LONG height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: rows from top to bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// The same with rows from bottom to top, where GetDIBits's start scan line
// counts from the bottom.
inline BITMAPINFO bottom_up_32bit_info(LONG width, LONG height) {
  BITMAPINFO info = top_down_32bit_info(width, height);
  info.bmiHeader.biHeight = height;
  return info;
}

}  // namespace tessaron::win32

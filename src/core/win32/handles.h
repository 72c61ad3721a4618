#pragma once
// Owners for the Win32 handles every win32/ folder obtains, so each is
// released on every path, in reverse order of acquisition. One style for all:
// a std::unique_ptr over the handle's pointee with the handle's release call.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <type_traits>

namespace tessaron::win32 {

// Window handles travel through portable code as 64-bit integers.
inline HWND to_hwnd(std::int64_t window) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(window)); }
inline std::int64_t from_hwnd(HWND window) { return static_cast<std::int64_t>(reinterpret_cast<INT_PTR>(window)); }

// A handle type H released by calling `release(h)`.
template <class H, auto release>
struct HandleReleaser {
  void operator()(H handle) const { release(handle); }
};
template <class H, auto release>
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<H>, HandleReleaser<H, release>>;

// Kernel objects: processes, events, mutexes.
using UniqueKernelHandle = UniqueHandle<HANDLE, &CloseHandle>;
using UniqueIcon = UniqueHandle<HICON, &DestroyIcon>;
using UniqueMenu = UniqueHandle<HMENU, &DestroyMenu>;
using UniqueLibrary = UniqueHandle<HMODULE, &FreeLibrary>;
// Movable global memory from GlobalAlloc, until a call such as SetClipboardData takes it.
using UniqueGlobalMemory = UniqueHandle<HGLOBAL, &GlobalFree>;
// A search from FindFirstFileW; it fails with INVALID_HANDLE_VALUE, not null,
// so callers check before taking ownership.
using UniqueFileSearch = UniqueHandle<HANDLE, &FindClose>;

// GDI objects of each kind the program creates, all released by DeleteObject.
using UniqueBitmap = UniqueHandle<HBITMAP, &DeleteObject>;
using UniqueBrush = UniqueHandle<HBRUSH, &DeleteObject>;
using UniqueFont = UniqueHandle<HFONT, &DeleteObject>;
using UniqueRegion = UniqueHandle<HRGN, &DeleteObject>;

// A memory device context from CreateCompatibleDC.
using UniqueMemoryDc = UniqueHandle<HDC, &DeleteDC>;

// The screen's device context from GetDC(nullptr).
inline void release_screen_dc(HDC dc) { ReleaseDC(nullptr, dc); }
using UniqueScreenDc = UniqueHandle<HDC, &release_screen_dc>;

// A window of ours. A window the system has already destroyed (its owner
// thread's loop ended, or the user closed it) is left alone.
inline void destroy_window(HWND window) {
  if (IsWindow(window)) DestroyWindow(window);
}
using UniqueWindow = UniqueHandle<HWND, &destroy_window>;

// Selects a GDI object into a device context and puts the previous one back.
class ScopedSelection {
 public:
  ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~ScopedSelection() {
    if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// BeginPaint and EndPaint around one WM_PAINT, on every path out of it.
class PaintSession {
 public:
  explicit PaintSession(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~PaintSession() { EndPaint(window_, &paint_); }
  PaintSession(const PaintSession&) = delete;
  PaintSession& operator=(const PaintSession&) = delete;

  HDC dc() const { return dc_; }
  const RECT& dirty() const { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

}  // namespace tessaron::win32

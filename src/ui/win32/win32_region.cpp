/*
 * Works out a window's region from two optional inputs, the pixels last drawn and a clip, and
 * hands it to the system. Each entry point updates its input and ends in apply(), which brings
 * both into window coordinates, intersects them and compares the result with what was last set.
 */
#include "ui/win32/win32_region.h"

#include <cstring>

#include "core/win32/handles.h"
#include "ui/drawn_region.h"

namespace tessaron::ui {
namespace {

// A region of `rects` in one call, rather than one combine per rectangle.
HRGN region_of(const std::vector<Rect>& rects) {
  std::vector<char> bytes(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATAHEADER header{};
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(rects.size());
  header.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  // UnionRect ignores empty rectangles, so this zero start does not stretch the bound to the
  // origin.
  RECT bound{0, 0, 0, 0};
  std::vector<RECT> list;
  list.reserve(rects.size());
  for (const Rect& r : rects) {
    const RECT rect{r.x, r.y, r.x + r.width, r.y + r.height};
    UnionRect(&bound, &bound, &rect);
    list.push_back(rect);
  }
  header.rcBound = bound;
  std::memcpy(bytes.data(), &header, sizeof(header));
  if (!list.empty()) std::memcpy(bytes.data() + sizeof(header), list.data(), list.size() * sizeof(RECT));
  return ExtCreateRegion(nullptr, static_cast<DWORD>(bytes.size()), reinterpret_cast<const RGNDATA*>(bytes.data()));
}

}  // namespace

void WindowRegion::frame_presented(HWND window, const Canvas& frame) {
  if (!by_drawn_pixels_) return;
  drawn_ = drawn_region(frame);
  apply(window);
}

void WindowRegion::set_clip(HWND window, std::optional<Rectangle> area) {
  clip_ = area;
  apply(window);
}

void WindowRegion::window_moved(HWND window) {
  // Drawn pixels move along with the window; only a clip, fixed on the desktop, needs working out
  // again.
  if (clip_) apply(window);
}

void WindowRegion::apply(HWND window) {
  RECT outer;
  POINT client{0, 0};
  if (!GetWindowRect(window, &outer) || !ClientToScreen(window, &client)) return;
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  std::optional<std::vector<Rect>> wanted;
  if (drawn_) {
    // Client pixels to window pixels.
    wanted.emplace();
    for (const Rect& r : *drawn_) {
      wanted->push_back({r.x + client.x - outer.left, r.y + client.y - outer.top, r.width, r.height});
    }
  }
  if (clip_) {
    // With the window's corner at (100, 50), a clip at (120, 80) starts at (20, 30) in the window.
    const Rect area{static_cast<int>(clip_->x) - outer.left, static_cast<int>(clip_->y) - outer.top,
                    static_cast<int>(clip_->width), static_cast<int>(clip_->height)};
    wanted = clipped_region(wanted.value_or(std::vector<Rect>{{0, 0, width, height}}), area);
  }
  // Frames that draw the same shape stop here, sparing a SetWindowRgn call and its redraw.
  if (wanted == applied_) return;
  applied_ = wanted;
  // No list removes the region; an empty list is a different case and goes on to region_of.
  if (!wanted) {
    SetWindowRgn(window, nullptr, TRUE);
    return;
  }
  win32::UniqueRegion region(region_of(*wanted));
  // The system owns the region once it has taken it.
  if (region && SetWindowRgn(window, region.get(), TRUE)) (void)region.release();
}

}  // namespace tessaron::ui

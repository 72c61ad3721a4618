// The DWM compositor and the thumbnail manager against the real system.
// Wine has no compositor thumbnails: registrations fail and must be absorbed.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>

#include "core/log.h"
#include "platform/win32/compositor_dwm.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/dwm_thumbnail.h"
#include "worker/thumbnail_manager.h"

namespace tessaron {
namespace {

// Checks how thumbnail settings become the record DWM reads, and how the compositor and manager
// behave when the system refuses a thumbnail. The record tests are pure conversions and need no
// window. The others create real top-level windows whose shared procedure counts frame
// recalculations in this variable. That count spans every window of the class, so a test must zero
// it just before the call it measures.
int frame_changes = 0;

LRESULT CALLBACK counting_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCALCSIZE arrives with wparam TRUE when SetWindowPos is given SWP_FRAMECHANGED, so the
  // count shows that a frame was really recomputed.
  if (message == WM_NCCALCSIZE && wparam == TRUE) ++frame_changes;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

class TestWindow {
 public:
  // Hidden: under Wine without a window manager, destroying a shown window waits two seconds.
  TestWindow(const wchar_t* title, int x, int y) {
    // A class name can be registered once per process, so the static initialiser runs for the
    // first window and later ones reuse the class.
    static const ATOM atom = [] {
      WNDCLASSW window_class{};
      window_class.lpfnWndProc = counting_procedure;
      window_class.hInstance = GetModuleHandleW(nullptr);
      window_class.lpszClassName = L"TessaronCompositorTest";
      return RegisterClassW(&window_class);
    }();
    (void)atom;
    hwnd_ = CreateWindowExW(0, L"TessaronCompositorTest", title, WS_OVERLAPPEDWINDOW, x, y, 400, 300, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  }
  ~TestWindow() { DestroyWindow(hwnd_); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND hwnd() const { return hwnd_; }
  WindowHandle handle() const { return static_cast<WindowHandle>(reinterpret_cast<std::intptr_t>(hwnd_)); }

 private:
  HWND hwnd_;
};

TEST(Win32Compositor, PropertiesRecordIsPackedWithDestinationOpacityVisibleAndClientAreaOnly) {
  const auto p = thumbnail_properties(
      {.destination = {10, 20, 300, 150}, .source = std::nullopt, .opacity = 180, .visible = true});
  // Packed to the byte: 4 for the flags, two rectangles of 16, 1 for opacity and two BOOLs of 4
  // make 45. Natural alignment would put fVisible at 40 instead of 37.
  EXPECT_EQ(sizeof(p), 45u);
  EXPECT_EQ(offsetof(DWM_THUMBNAIL_PROPERTIES, opacity), 36u);
  EXPECT_EQ(offsetof(DWM_THUMBNAIL_PROPERTIES, fVisible), 37u);
  // 0x01 destination, 0x04 opacity, 0x08 visible and 0x10 client area only; 0x02, the source
  // rectangle, is left out because no source was given.
  EXPECT_EQ(p.dwFlags, 0x1Du);
  EXPECT_EQ(p.rcDestination.left, 10);
  EXPECT_EQ(p.rcDestination.top, 20);
  // The settings hold a width and height but the record holds edges: 10 + 300 = 310, and 20 + 150
  // = 170 below.
  EXPECT_EQ(p.rcDestination.right, 310);
  EXPECT_EQ(p.rcDestination.bottom, 170);
  EXPECT_EQ(p.rcSource.left | p.rcSource.top | p.rcSource.right | p.rcSource.bottom, 0);
  EXPECT_EQ(p.opacity, 180);
  EXPECT_EQ(p.fVisible, TRUE);
  EXPECT_EQ(p.fSourceClientAreaOnly, TRUE);
}

// A picture cut to the part of its card in view names the source's matching
// part; one scrolled away is hidden.
TEST(Win32Compositor, PropertiesRecordCarriesTheSourcePartAndHiding) {
  const auto cut = thumbnail_properties(
      {.destination = {6, 120, 100, 34}, .source = Rect{0, 32, 200, 68}, .opacity = 255, .visible = true});
  EXPECT_EQ(cut.dwFlags, 0x1Fu);  // with DWM_TNP_RECTSOURCE
  EXPECT_EQ(cut.rcSource.left, 0);
  EXPECT_EQ(cut.rcSource.top, 32);
  EXPECT_EQ(cut.rcSource.right, 200);
  EXPECT_EQ(cut.rcSource.bottom, 100);
  EXPECT_EQ(cut.rcDestination.bottom, 154);
  const auto hidden =
      thumbnail_properties({.destination = {}, .source = std::nullopt, .opacity = 255, .visible = false});
  // DWM reads fVisible only when its flag is set, so hiding needs the flag together with FALSE.
  EXPECT_EQ(hidden.dwFlags & DWM_TNP_VISIBLE, static_cast<DWORD>(DWM_TNP_VISIBLE));
  EXPECT_EQ(hidden.fVisible, FALSE);
}

TEST(Win32Compositor, RegistrationWithoutACompositorFailsQuietly) {
  TestWindow shelf(L"Tessaron Shelf", 0, 0);
  TestWindow source(L"Source", 500, 0);
  DwmCompositor compositor;
  EXPECT_EQ(compositor.register_thumbnail(shelf.handle(), source.handle()), std::nullopt);
}

TEST(Win32Compositor, ManagerAbsorbsRefusedRegistrations) {
  TestWindow shelf(L"Tessaron Shelf", 0, 0);
  TestWindow a(L"Source A", 500, 0);
  TestWindow b(L"Source B", 500, 400);
  log::Capture capture;
  DwmCompositor compositor;
  Win32WindowSystem windows;
  ThumbnailManager manager(compositor, windows);
  const std::vector<ThumbnailSlot> slots{{"1b4e28ba-2fa1-41d2-883f-0016d3cca427", {a.handle(), b.handle()}}};
  const std::vector<SlotRect> bounds{{"1b4e28ba-2fa1-41d2-883f-0016d3cca427", {8, 40, 184, 120}}};
  // Repeated so that refusals on later polls are covered as well as the first.
  for (int poll = 0; poll < 3; ++poll) manager.update(shelf.handle(), slots, bounds);
  EXPECT_TRUE(manager.sources_in(slots[0].key).empty());
  EXPECT_FALSE(capture.contains("[thumb_mgr]"));
  EXPECT_FALSE(capture.contains("[layout_slot]"));
}

TEST(Win32Compositor, FrameRefreshRecomputesTheFrameWithoutMovingTheWindow) {
  TestWindow shelf(L"Tessaron Shelf", 30, 40);
  RECT before{};
  GetWindowRect(shelf.hwnd(), &before);
  frame_changes = 0;
  DwmCompositor().refresh_frame(shelf.handle());
  // This thread owns the window, so even with SWP_ASYNCWINDOWPOS the change is done before the
  // call returns, and no message loop is needed.
  EXPECT_EQ(frame_changes, 1);
  RECT after{};
  GetWindowRect(shelf.hwnd(), &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  EXPECT_EQ(kFrameRefreshFlags, 0x4037u);  // with SWP_ASYNCWINDOWPOS
}

}  // namespace
}  // namespace tessaron

// The drag procedure installed on a real window, and the real snap-zone windows,
// wired as the shelf's window thread wires them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/win32/shelf_drag.h"
#include "config/app_config.h"
#include "core/files.h"
#include "core/log.h"
#include "desktop/drag_state.h"
#include "platform/win32/drag_procedure.h"

namespace tessaron {
namespace {

int passed_on = 0;
constexpr UINT kProbeMessage = WM_APP + 5;

LRESULT CALLBACK shelf_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kProbeMessage) {
    ++passed_on;
    return 77;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

WindowHandle handle_of(HWND hwnd) { return static_cast<WindowHandle>(reinterpret_cast<std::intptr_t>(hwnd)); }

// A stand-in for the shelf window: a popup at (100, 50), 200 x 600, hidden so
// that tearing it down under Wine does not wait for a window manager.
class ShelfWindow {
 public:
  ShelfWindow() {
    static const ATOM atom = [] {
      WNDCLASSW window_class{};
      window_class.lpfnWndProc = shelf_procedure;
      window_class.hInstance = GetModuleHandleW(nullptr);
      window_class.lpszClassName = L"TessaronDragTestShelf";
      return RegisterClassW(&window_class);
    }();
    (void)atom;
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"TessaronDragTestShelf", L"Tessaron Shelf", WS_POPUP, 100, 50, 200, 600,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~ShelfWindow() { DestroyWindow(hwnd_); }
  ShelfWindow(const ShelfWindow&) = delete;
  ShelfWindow& operator=(const ShelfWindow&) = delete;
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_;
};

std::vector<HWND> zone_windows() {
  std::vector<HWND> zones;
  HWND after = nullptr;
  while ((after = FindWindowExW(nullptr, after, L"TessaronSnap", nullptr)) != nullptr) zones.push_back(after);
  return zones;
}

RECT window_rect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

DragSettings test_settings() {
  DragSettings settings;
  settings.snap_threshold = 20;
  settings.zone_thickness = 40;
  settings.grab_handle_height = 24;
  settings.shelf_width = 200;
  settings.monitor = {{0, 0, 1920, 1080}, kBaseDpi, true};  // the virtual display, the primary monitor
  return settings;
}

LRESULT hit_test(HWND hwnd, int x, int y) { return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)); }

class Win32Drag : public ::testing::Test {
 protected:
  void SetUp() override {
    drag = attach_shelf_drag(handle_of(shelf.hwnd()), state, program_dir(), nullptr);
    ASSERT_NE(drag, nullptr);
  }
  LRESULT hit_test(int x, int y) { return tessaron::hit_test(shelf.hwnd(), x, y); }

  log::Capture capture;
  ShelfWindow shelf;
  DragState state{test_settings()};
  std::unique_ptr<ShelfDrag> drag;
};

// The window's top is at 50 and the strip 24 rows high; where its rows end is
// counted in the native drag-snap test.
TEST_F(Win32Drag, GrabStripAnswersAsTheCaption) {
  EXPECT_EQ(hit_test(150, 73), HTCAPTION);
  EXPECT_EQ(hit_test(150, 74), HTCLIENT);  // below the strip: the window's own answer
  EXPECT_TRUE(capture.contains("tessaron::platform::drag: [drag] Installing subclass on hwnd=" +
                               std::to_string(handle_of(shelf.hwnd())) + ", monitor=(0,0,1920,1080)"));
  EXPECT_TRUE(capture.contains("tessaron::platform::drag: [drag] Subclass installed, result=1"));
  EXPECT_TRUE(capture.contains("tessaron: Drag subclass installed"));
}

TEST_F(Win32Drag, TakingTheDragDownGivesTheWindowBackItsOwnHitTest) {
  drag.reset();
  EXPECT_EQ(hit_test(150, 50), HTCLIENT);
  passed_on = 0;
  EXPECT_EQ(SendMessageW(shelf.hwnd(), kProbeMessage, 0, 0), 77);
  EXPECT_EQ(passed_on, 1);
}

TEST_F(Win32Drag, OtherMessagesReachTheWindowsOwnProcedure) {
  passed_on = 0;
  EXPECT_EQ(SendMessageW(shelf.hwnd(), kProbeMessage, 0, 0), 77);
  EXPECT_EQ(passed_on, 1);
}

TEST_F(Win32Drag, HandCursorOverTheGrabStrip) {
  EXPECT_EQ(SendMessageW(shelf.hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(shelf.hwnd()), MAKELPARAM(HTCAPTION, 0)),
            TRUE);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
}

TEST_F(Win32Drag, MoveLoopShowsZonesAndSnapsToTheNearEdge) {
  const auto config = program_dir() / "config.toml";
  ASSERT_TRUE(
      write_file_atomically(config, "shelf_width = 200\r\ndock_position = \"left\"\r\nauto_hide = false\r\n").ok());
  ASSERT_TRUE(SetCursorPos(100, 8));  // on the grab strip
  SendMessageW(shelf.hwnd(), WM_ENTERSIZEMOVE, 0, 0);
  EXPECT_TRUE(state.dragging());
  const auto zones = zone_windows();
  ASSERT_EQ(zones.size(), 3u);
  for (HWND zone : zones) {
    EXPECT_TRUE(IsWindowVisible(zone));
    const auto ex = GetWindowLongPtrW(zone, GWL_EXSTYLE);
    EXPECT_EQ(ex & (WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
              WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    EXPECT_EQ(GetWindowLongPtrW(zone, GWL_STYLE) & WS_POPUP, WS_POPUP);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(zone, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 140);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
  }
  // The three bars of the monitor: left, right and top, 40 pixels thick.
  std::vector<std::tuple<LONG, LONG, LONG, LONG>> rects;
  for (HWND zone : zones) {
    const auto r = window_rect(zone);
    rects.emplace_back(r.left, r.top, r.right, r.bottom);
  }
  std::sort(rects.begin(), rects.end());
  const std::vector<std::tuple<LONG, LONG, LONG, LONG>> expected{
      {0, 0, 40, 1080}, {0, 0, 1920, 40}, {1880, 0, 1920, 1080}};
  EXPECT_EQ(rects, expected);
  EXPECT_TRUE(capture.contains("[drag] WM_ENTERSIZEMOVE \u2014 drag started"));
  EXPECT_TRUE(capture.contains("[drag] Showed snap zone 1 at (1880,0) 40x1080"));

  // Over the right zone, it alone is drawn brighter.
  ASSERT_TRUE(SetCursorPos(1910, 500));
  RECT moving = window_rect(shelf.hwnd());
  SendMessageW(shelf.hwnd(), WM_MOVING, 0, reinterpret_cast<LPARAM>(&moving));
  for (HWND zone : zones) {
    BYTE alpha = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(zone, nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, window_rect(zone).left == 1880 ? 230 : 140);
  }

  SendMessageW(shelf.hwnd(), WM_EXITSIZEMOVE, 0, 0);
  EXPECT_FALSE(state.dragging());
  for (HWND zone : zones) EXPECT_FALSE(IsWindowVisible(zone));
  EXPECT_EQ(state.take_pending_snap(), (PendingSnap{DockPosition::Right, {0, 0, 1920, 1080}, {1720, 0, 200, 1080}}));
  EXPECT_TRUE(capture.contains("[drag] cursor=(1910,500), monitor=(0,0,1920,1080), dist: L=1910, R=10, T=500, min=10"));
  EXPECT_TRUE(capture.contains("[drag] Snapping to 'right' at (1720,0) size 200x1080"));
  // The new edge is remembered in config.toml beside the program, the other lines kept.
  EXPECT_EQ(read_utf8_file(config), "shelf_width = 200\ndock_position = \"right\"\nauto_hide = false");

  // The next drag reuses the same three windows; one let go far from every edge snaps nowhere.
  ASSERT_TRUE(SetCursorPos(100, 8));
  SendMessageW(shelf.hwnd(), WM_ENTERSIZEMOVE, 0, 0);
  EXPECT_EQ(zone_windows(), zones);
  ASSERT_TRUE(SetCursorPos(900, 500));
  SendMessageW(shelf.hwnd(), WM_EXITSIZEMOVE, 0, 0);
  EXPECT_EQ(state.take_pending_snap(), std::nullopt);
  EXPECT_TRUE(capture.contains("[drag] No snap \u2014 min_dist 500 > threshold 20"));
  // A click on the strip enters the same move loop, and changes nothing.
  SendMessageW(shelf.hwnd(), WM_ENTERSIZEMOVE, 0, 0);
  SendMessageW(shelf.hwnd(), WM_EXITSIZEMOVE, 0, 0);
  EXPECT_EQ(state.take_pending_snap(), std::nullopt);
  EXPECT_TRUE(capture.contains("[drag] No snap \u2014 released at (900,500), where it was pressed"));
  EXPECT_EQ(load_config_from(program_dir(), std::cerr).dock_position, "right");
  std::filesystem::remove(config);
}

TEST_F(Win32Drag, ZonesPaintThemselvesBlue) {
  ASSERT_TRUE(SetCursorPos(900, 500));
  SendMessageW(shelf.hwnd(), WM_ENTERSIZEMOVE, 0, 0);
  // Let the zones paint.
  for (int i = 0; i < 25; ++i) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(20);
  }
  HDC screen = GetDC(nullptr);
  const COLORREF in_left_zone = GetPixel(screen, 20, 500);
  const COLORREF in_top_zone = GetPixel(screen, 900, 20);
  ReleaseDC(nullptr, screen);
  SendMessageW(shelf.hwnd(), WM_EXITSIZEMOVE, 0, 0);
  // Xvfb does not blend layered windows, so the fill colour shows as it is.
  EXPECT_EQ(in_left_zone, RGB(74, 158, 255));
  EXPECT_EQ(in_top_zone, RGB(74, 158, 255));
}

// Records what the procedure reports; the grab strip is the window's top 10 rows.
class RecordingHandler final : public DragHandler {
 public:
  bool on_grab_strip(std::int32_t window_top, std::int32_t cursor_y) const override {
    return cursor_y - window_top < 10;
  }
  void drag_started() override { calls.push_back("started"); }
  void drag_moved() override { calls.push_back("moved"); }
  void drag_ended() override { calls.push_back("ended"); }
  std::vector<std::string> calls;
};

TEST(Win32DragProcedure, ReportsTheMoveLoopAndPassesEverythingOn) {
  ShelfWindow shelf;
  RecordingHandler first;
  RecordingHandler second;
  ASSERT_TRUE(install_drag_procedure(handle_of(shelf.hwnd()), first, {0, 0, 1920, 1080}));
  // Installing again replaces the handler rather than stacking a second procedure.
  ASSERT_TRUE(install_drag_procedure(handle_of(shelf.hwnd()), second, {0, 0, 1920, 1080}));
  EXPECT_EQ(hit_test(shelf.hwnd(), 150, 59), HTCAPTION);
  EXPECT_EQ(hit_test(shelf.hwnd(), 150, 60), HTCLIENT);
  RECT moving{100, 50, 300, 650};
  SendMessageW(shelf.hwnd(), WM_ENTERSIZEMOVE, 0, 0);
  SendMessageW(shelf.hwnd(), WM_MOVING, 0, reinterpret_cast<LPARAM>(&moving));
  SendMessageW(shelf.hwnd(), WM_EXITSIZEMOVE, 0, 0);
  EXPECT_TRUE(first.calls.empty());
  EXPECT_EQ(second.calls, (std::vector<std::string>{"started", "moved", "ended"}));
  passed_on = 0;
  EXPECT_EQ(SendMessageW(shelf.hwnd(), kProbeMessage, 0, 0), 77);
  EXPECT_EQ(passed_on, 1);
  remove_drag_procedure(handle_of(shelf.hwnd()));
}

TEST(Win32DragProcedure, NoWindowInstallsNothing) {
  log::Capture capture;
  RecordingHandler handler;
  EXPECT_FALSE(install_drag_procedure(0, handler, {0, 0, 1920, 1080}));
  EXPECT_TRUE(capture.contains("[drag] Installing subclass on hwnd=0, monitor=(0,0,1920,1080)"));
  EXPECT_TRUE(capture.contains("[drag] Subclass installed, result=0"));
  DragState state(test_settings());
  EXPECT_EQ(attach_shelf_drag(0, state, program_dir(), nullptr), nullptr);
  EXPECT_FALSE(capture.contains("Drag subclass installed"));
}

}  // namespace
}  // namespace tessaron

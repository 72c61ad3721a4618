// The Win32 desktop services report what the system says, and nothing more.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include "core/win32/handles.h"
#include "platform/desktop_text.h"
#include "platform/win32/desktop_win32.h"

namespace tessaron {
namespace {

using win32::from_hwnd;

// A plain top-level window of this process.
class TestWindow {
 public:
  // A failed creation leaves handle() null and does not throw. The fixed place and size, 10, 20
  // and 300 by 200 with the frame, are what the rectangle tests below expect.
  TestWindow(const wchar_t* title, DWORD ex_style, DWORD style, HWND owner = nullptr) {
    // Registered on first use and shared by every TestWindow, because a class name can be
    // registered only once in a process.
    static const ATOM window_class = [] {
      WNDCLASSW c{};
      c.lpfnWndProc = DefWindowProcW;
      c.hInstance = GetModuleHandleW(nullptr);
      c.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
      c.lpszClassName = L"TessaronPlatformTest";
      return RegisterClassW(&c);
    }();
    (void)window_class;
    window_ = CreateWindowExW(ex_style, L"TessaronPlatformTest", title, style, 10, 20, 300, 200, owner, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  }
  ~TestWindow() { DestroyWindow(window_); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// Windows paths ignore case, so the path comparison lowers both sides first.
std::wstring lower(std::wstring text) {
  std::ranges::transform(text, text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return text;
}

std::u16string module_path() {
  wchar_t buffer[MAX_PATH];
  const auto length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  // wchar_t is a UTF-16 unit on Windows, so the units are copied one by one without conversion;
  // length leaves out the terminating null.
  return std::u16string(buffer, buffer + length);
}

TEST(Win32WindowSystem, ReportsAWindowsPropertiesAsTheSystemDoes) {
  // The title goes beyond ASCII to test the text path: U+2713 and U+6587 must come out as the
  // UTF-8 bytes e2 9c 93 and e6 96 87.
  const TestWindow window(L"Tessaron \u2713 \u6587", WS_EX_TOOLWINDOW, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_TRUE(window.handle());
  Win32WindowSystem windows;
  const auto handle = from_hwnd(window.handle());
  const auto all = windows.top_level_windows();
  // Other programs may have windows too, so the list is only searched for this one and its length
  // is not checked.
  EXPECT_NE(std::ranges::find(all, handle), all.end());
  EXPECT_TRUE(windows.is_visible(handle));
  EXPECT_FALSE(windows.is_minimized(handle));
  EXPECT_NE(windows.extended_style(handle) & WS_EX_TOOLWINDOW, 0u);
  EXPECT_EQ(windows.style(handle) & WS_CHILD, 0u);
  EXPECT_EQ(windows.process_id(handle), GetCurrentProcessId());
  EXPECT_EQ(windows.current_process_id(), GetCurrentProcessId());
  EXPECT_EQ(utf8_from_utf16(windows.title(handle, 512)), "Tessaron \xe2\x9c\x93 \xe6\x96\x87");
  // The limit counts the terminating null: 5 leaves room for the four letters of "Tess".
  EXPECT_EQ(windows.title(handle, 5), u"Tess");
  // Rect holds a position and a size, not two corners: 10, 20, then 300 wide and 200 high.
  EXPECT_EQ(windows.window_rect(handle), (Rect{10, 20, 300, 200}));
  // Wine fails the cloaked query (E_NOTIMPL); Windows reports 0 for a window on this desktop.
  EXPECT_EQ(windows.cloaked(handle).value_or(0), 0u);

  ShowWindow(window.handle(), SW_MINIMIZE);
  EXPECT_TRUE(windows.is_minimized(handle));
}

TEST(Win32WindowSystem, TheOwnerAndTheVisibleBitOfAMinimisedWindow) {
  const TestWindow owner(L"owner", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Declared after its owner so that it is destroyed first; destroying an owner takes its owned
  // windows along, and this object's handle would then be stale.
  const TestWindow owned(L"owned", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, owner.handle());
  Win32WindowSystem windows;
  const auto handle = from_hwnd(owner.handle());
  EXPECT_EQ(windows.owner(from_hwnd(owned.handle())), handle);
  EXPECT_EQ(windows.owner(handle), std::nullopt);
  // Minimised, a window keeps WS_VISIBLE; minimised and then hidden, it has lost it.
  ShowWindow(owner.handle(), SW_MINIMIZE);
  EXPECT_NE(windows.style(handle) & WS_VISIBLE, 0u);
  ShowWindow(owner.handle(), SW_HIDE);
  EXPECT_EQ(windows.style(handle) & WS_VISIBLE, 0u);
  // Hiding leaves WS_MINIMIZE set, so the style still tells a hidden minimised window from one
  // that is merely hidden.
  EXPECT_NE(windows.style(handle) & WS_MINIMIZE, 0u);
}

// A minimised window's picture is fitted by the size it comes back at.
TEST(Win32WindowSystem, AMinimisedWindowKeepsItsRestoredSize) {
  const TestWindow window(L"restored", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Win32WindowSystem windows;
  const auto handle = from_hwnd(window.handle());
  // Checked before minimising as well, so that a wrong starting size is not mistaken for a fault
  // of the minimised case.
  ASSERT_EQ(windows.restored_rect(handle), (Rect{10, 20, 300, 200}));
  ShowWindow(window.handle(), SW_MINIMIZE);
  ASSERT_TRUE(windows.is_minimized(handle));
  const auto restored = windows.restored_rect(handle);
  ASSERT_TRUE(restored.has_value());
  // Only the size is compared once minimised; the position is left open.
  EXPECT_EQ(restored->width, 300);
  EXPECT_EQ(restored->height, 200);
}

TEST(Win32WindowSystem, AGoneWindowGivesNeutralAnswers) {
  HWND gone = nullptr;
  {
    // The inner block ends the window's life while its handle value is kept, which gives a handle
    // that was real and is now stale.
    const TestWindow window(L"short-lived", 0, WS_OVERLAPPEDWINDOW);
    gone = window.handle();
  }
  Win32WindowSystem windows;
  const auto handle = from_hwnd(gone);
  // No query may throw or fail loudly here: each has a value for "no such window", being false, 0,
  // an empty title or nullopt.
  EXPECT_FALSE(windows.is_visible(handle));
  EXPECT_EQ(windows.process_id(handle), 0u);
  EXPECT_EQ(windows.title(handle, 512), u"");
  EXPECT_EQ(windows.window_rect(handle), std::nullopt);
  EXPECT_EQ(windows.restored_rect(handle), std::nullopt);
  EXPECT_FALSE(Win32WindowActivation().show_window(handle, ShowCommand::Restore));
}

TEST(Win32ProcessSystem, ImagePathsAndTheProcessList) {
  Win32ProcessSystem processes;
  const auto own = processes.image_path(GetCurrentProcessId());
  ASSERT_TRUE(own);
  const auto expected = module_path();
  // Both paths become wide strings first, since lower() works on wchar_t.
  EXPECT_EQ(lower(std::wstring(own->begin(), own->end())), lower(std::wstring(expected.begin(), expected.end())));
  // An id taken to belong to no running process; the elevation test below uses the same one.
  EXPECT_EQ(processes.image_path(0xFFFFFFF0u), std::nullopt);
  const auto ids = processes.process_ids(2048);
  ASSERT_TRUE(ids);
  EXPECT_NE(std::ranges::find(*ids, GetCurrentProcessId()), ids->end());
  // A limit smaller than the number of processes cuts the list short and is not an error: a value
  // must still come back, with one id at most.
  const auto one = processes.process_ids(1);
  ASSERT_TRUE(one);
  EXPECT_LE(one->size(), 1u);
}

// A store app's frame holds the app's CoreWindow as a child; an ordinary
// process is unpackaged and has no application id.
TEST(Win32WindowSystem, TheStoreAppQueriesFindTheCoreWindowChildAndNoIdOnAnOrdinaryProgram) {
  // The test registers the system's class name for itself, so an ordinary child window can play
  // the app's part without a store app being installed.
  static const ATOM core_class = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"Windows.UI.Core.CoreWindow";
    return RegisterClassW(&c);
  }();
  ASSERT_NE(core_class, 0);
  const TestWindow frame(L"frame", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const TestWindow plain(L"plain", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // WS_CHILD puts it inside the frame, where a list of top-level windows would not show it; the
  // query has to look among the frame's children.
  const HWND core = CreateWindowExW(0, L"Windows.UI.Core.CoreWindow", L"app", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                                    frame.handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(core);
  Win32WindowSystem windows;
  // Frame and child both belong to the test, so the expected process is this one.
  EXPECT_EQ(windows.core_window_process(from_hwnd(frame.handle())), GetCurrentProcessId());
  EXPECT_EQ(windows.core_window_process(from_hwnd(plain.handle())), std::nullopt);
  EXPECT_EQ(windows.app_id(from_hwnd(plain.handle())), std::nullopt);
  Win32ProcessSystem processes;
  EXPECT_EQ(processes.app_id(GetCurrentProcessId()), std::nullopt);
  DestroyWindow(core);
}

TEST(Win32ProcessSystem, TheElevationOfThisProcessCanBeReadAndThatOfNoProcessCannot) {
  Win32ProcessSystem processes;
  // Asks only that there is an answer, since the tests may run elevated or not.
  EXPECT_TRUE(processes.is_elevated(GetCurrentProcessId()).has_value());
  EXPECT_EQ(processes.is_elevated(0xFFFFFFF0u), std::nullopt);
}

TEST(Win32IconSource, ShellIconOfAnExecutable) {
  Win32IconSource icons;
  const std::u16string notepad = u"C:\\windows\\system32\\notepad.exe";
  EXPECT_TRUE(icons.file_exists(notepad));
  // A folder counts as existing too, here written with a trailing backslash.
  EXPECT_TRUE(icons.file_exists(u"C:\\Windows\\System32\\"));
  EXPECT_FALSE(icons.file_exists(u"C:\\Windows\\System32\\no-such-file.exe"));
  const auto icon = icons.file_icon(notepad);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 32u);
  EXPECT_EQ(icon->height, 32u);
  // Four bytes a pixel and no row padding: 32 * 32 * 4 = 4096 bytes.
  EXPECT_EQ(icon->bytes.size(), 32u * 32u * 4u);
  EXPECT_EQ(icons.file_icon(u"C:\\no\\such\\file.exe"), std::nullopt);
}

// Declared early because the next test needs it, while its definition stands below with the bitmap
// helpers.
std::vector<std::uint8_t> rows_of(const BgraPixels& pixels);

TEST(Win32CaptureSource, PaintsAWindowOfThisProcess) {
  const TestWindow window(L"capture", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Win32CaptureSource capture;
  const auto pixels = capture.paint_window(from_hwnd(window.handle()), 300, 200, nullptr);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 300u);
  EXPECT_EQ(pixels->height, 200u);
  // The stride may be negative, and a row may be longer than the window needs; 300 pixels take at
  // least 1200 bytes.
  EXPECT_GE(std::abs(pixels->stride), 300 * 4);
  // The background at least is painted.
  EXPECT_TRUE(std::ranges::any_of(rows_of(*pixels), [](std::uint8_t b) { return b != 0; }));
  // A width of zero has nothing to paint and must give no picture.
  EXPECT_EQ(capture.paint_window(from_hwnd(window.handle()), 0, 200, nullptr), std::nullopt);
  capture.end_pass();
}

// A borderless window of this process filled by its class brush, or left
// unpainted without one.
class BrushWindow {
 public:
  BrushWindow(int width, int height, HBRUSH brush) {
    static int serial = 0;
    // The background brush belongs to the class and not to the window, so each window gets a class
    // of its own, with a running number to keep the names apart.
    class_name_ = L"TessaronCaptureTest" + std::to_wstring(++serial);
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hbrBackground = brush;
    c.lpszClassName = class_name_.c_str();
    RegisterClassW(&c);
    // WS_POPUP has no frame, so the client area, which the brush fills, is the whole width by
    // height.
    window_ = CreateWindowExW(0, class_name_.c_str(), L"capture", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~BrushWindow() {
    DestroyWindow(window_);
    // Comes after DestroyWindow, as a class cannot be unregistered while a window of it exists.
    UnregisterClassW(class_name_.c_str(), GetModuleHandleW(nullptr));
  }
  BrushWindow(const BrushWindow&) = delete;
  BrushWindow& operator=(const BrushWindow&) = delete;
  HWND handle() const { return window_; }

 private:
  std::wstring class_name_;
  HWND window_ = nullptr;
};

// The rows of a painted window, without the bitmap's spare width.
std::vector<std::uint8_t> rows_of(const BgraPixels& pixels) {
  std::vector<std::uint8_t> rows;
  for (std::uint32_t row = 0; row < pixels.height; ++row) {
    const auto* start = pixels.row(row);
    // Copies only the visible part of the row: a window 300 wide gives 1200 bytes however long the
    // stride is, so results from bitmaps of different widths can be compared.
    rows.insert(rows.end(), start, start + std::size_t{pixels.width} * 4);
  }
  return rows;
}

// How a capture was made before its bitmap was shared across a pass: a new
// screen-compatible bitmap per window, read back with GetDIBits.
std::vector<std::uint8_t> painted_into_a_new_bitmap(HWND window, int width, int height) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  // Tries flag 2 first and falls back to a plain PrintWindow where that is refused.
  if (!PrintWindow(window, memory, 2)) PrintWindow(window, memory, 0);
  BITMAPINFO info{};
  // The negative height asks for the top row first, the order in which rows_of() lists its rows.
  // At 32 bits a pixel the rows need no padding.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4, 0);
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), bytes.data(), &info, DIB_RGB_COLORS);
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return bytes;
}

TEST(Win32CaptureSource, ASharedBitmapGivesTheBytesOfANewOneForEveryWindowOfAPass) {
  const HBRUSH red = CreateSolidBrush(RGB(200, 30, 60));
  const HBRUSH blue = CreateSolidBrush(RGB(10, 40, 230));
  const BrushWindow large(640, 400, red);
  const BrushWindow unpainted(300, 200, nullptr);
  const BrushWindow taller(200, 500, blue);
  const BrushWindow system_coloured(320, 240, GetSysColorBrush(COLOR_WINDOW));
  struct Case {
    const BrushWindow* window;
    int width, height;
  };
  // In pass order: the bitmap grows, is reused by a window that paints
  // nothing (which must not show the red), grows in height only, is reused.
  // A second pass announces its size, and finds a kept bitmap still holding
  // the last window.
  const Case cases[] = {{&large, 640, 400}, {&unpainted, 300, 200}, {&taller, 200, 500}, {&system_coloured, 320, 240}};
  // Whether the bitmap is released or kept between passes must make no difference to the bytes, so
  // both ways run the same two passes.
  for (const auto between : {Win32CaptureSource::BetweenPasses::Release, Win32CaptureSource::BetweenPasses::Keep}) {
    const bool kept = between == Win32CaptureSource::BetweenPasses::Keep;
    Win32CaptureSource capture(between);
    for (int pass = 0; pass < 2; ++pass) {
      // The largest width and the largest height among the cases, 640 from the first and 500 from
      // the third; no single window has both. The first pass goes without this and has to grow as
      // it meets them.
      if (pass == 1) capture.begin_pass(640, 500);
      for (const auto& c : cases) {
        // Painted afresh for each comparison, right before the shared capture, so both show the
        // window in the same state.
        const auto expected = painted_into_a_new_bitmap(c.window->handle(), c.width, c.height);
        // Only the window without a brush leaves its bitmap black.
        EXPECT_EQ(std::ranges::any_of(expected, [](std::uint8_t b) { return b != 0; }), c.window != &unpainted);
        const auto pixels = capture.paint_window(from_hwnd(c.window->handle()), c.width, c.height, nullptr);
        ASSERT_TRUE(pixels) << c.width << "x" << c.height;
        EXPECT_EQ(rows_of(*pixels), expected) << c.width << "x" << c.height << " pass " << pass << " kept " << kept;
      }
      // Painted once more straight after the system-coloured window, the last of the cases: pixels
      // left over from it would show up here as bytes other than zero.
      const auto unpainted_pixels = capture.paint_window(from_hwnd(unpainted.handle()), 300, 200, nullptr);
      ASSERT_TRUE(unpainted_pixels);
      const auto rows = rows_of(*unpainted_pixels);
      EXPECT_TRUE(std::ranges::all_of(rows, [](std::uint8_t b) { return b == 0; }));
      capture.end_pass();
    }
  }
  DeleteObject(red);
  DeleteObject(blue);
}

TEST(Win32WindowActivation, MinimisesRestoresAndActivates) {
  const TestWindow window(L"activation", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Win32WindowActivation activation;
  const auto handle = from_hwnd(window.handle());
  EXPECT_TRUE(activation.show_window(handle, ShowCommand::Minimize));
  EXPECT_TRUE(activation.is_minimized(handle));
  activation.show_window(handle, ShowCommand::Restore);
  EXPECT_FALSE(activation.is_minimized(handle));
  // Minimised again so that ShowNoActivate, too, has a minimised window to bring back.
  activation.show_window(handle, ShowCommand::Minimize);
  activation.show_window(handle, ShowCommand::ShowNoActivate);
  EXPECT_FALSE(activation.is_minimized(handle));
  activation.set_foreground_window(handle);
  // Asks the system directly and not the class under test.
  EXPECT_EQ(GetForegroundWindow(), window.handle());
}

TEST(Win32WindowActivation, MinimisesWithoutActivatingRaisesAndTakesTheForeground) {
  const TestWindow low(L"low", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const TestWindow high(L"high", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Win32WindowActivation activation;
  Win32WindowSystem windows;
  const auto low_handle = from_hwnd(low.handle());
  const auto high_handle = from_hwnd(high.handle());
  // Fixes the starting point: the checks below that the foreground did not move mean something
  // only if this window holds it.
  EXPECT_TRUE(activation.set_foreground_window(high_handle));
  EXPECT_EQ(GetForegroundWindow(), high.handle());
  activation.show_window(low_handle, ShowCommand::MinimizeNoActivate);
  EXPECT_TRUE(activation.is_minimized(low_handle));
  EXPECT_EQ(GetForegroundWindow(), high.handle());
  activation.show_window(low_handle, ShowCommand::Restore);
  EXPECT_FALSE(activation.is_minimized(low_handle));
  // Restoring the low window may have activated it, so the high one takes the foreground back
  // before the raise is tested.
  activation.set_foreground_window(high_handle);
  activation.raise_window(low_handle);
  const auto order = windows.top_level_windows();
  // The list runs from the top of the z-order down, so the earlier position is the higher window.
  // If the low window were missing, find would return the end and the check would fail.
  EXPECT_LT(std::ranges::find(order, low_handle), std::ranges::find(order, high_handle));
  // Raising changes the order only; the foreground stays with the other window.
  EXPECT_EQ(GetForegroundWindow(), high.handle());
}

TEST(Win32MonitorSystem, OneVirtualMonitor) {
  // Needs a desktop with exactly one monitor of 1920 by 1080 at the origin; any other setup fails
  // the comparison.
  Win32MonitorSystem monitors;
  // The only monitor is the primary one (MONITORINFOF_PRIMARY).
  EXPECT_EQ(monitors.display_monitors(), (std::vector<DisplayMonitor>{{{0, 0, 1920, 1080}, 96, true}}));
  const TestWindow window(L"monitor", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // The window lies at 10, 20, well inside that monitor, and the answer is the monitor's
  // rectangle, not the window's.
  EXPECT_EQ(monitors.monitor_of_window(from_hwnd(window.handle())), (Rect{0, 0, 1920, 1080}));
}

}  // namespace
}  // namespace tessaron

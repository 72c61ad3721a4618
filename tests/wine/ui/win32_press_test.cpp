// The primary press's hold on the pointer and the keyboard, on real windows.
#include "ui/win32/win32_press.h"

#include <gtest/gtest.h>

namespace tessaron::ui {
namespace {

// A plain hidden window of this thread, destroyed with the test.
struct TestWindow {
  TestWindow() : hwnd(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr)) {}
  ~TestWindow() { DestroyWindow(hwnd); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND hwnd;
};

TEST(PrimaryPress, AKeyboardLostDuringThePressIsToldAtTheRelease) {
  TestWindow window;
  PrimaryPress press;
  press.pressed(window.hwnd);
  EXPECT_EQ(GetCapture(), window.hwnd);
  EXPECT_FALSE(press.keyboard_lost(window.hwnd));
  EXPECT_TRUE(press.released(window.hwnd));
  EXPECT_NE(GetCapture(), window.hwnd);
  // Without a press it is told at once, and a later release has nothing to tell.
  EXPECT_TRUE(press.keyboard_lost(window.hwnd));
  press.pressed(window.hwnd);
  EXPECT_FALSE(press.released(window.hwnd));
}

TEST(PrimaryPress, ACaptureReleasedToNoWindowIsTakenBack) {
  TestWindow window;
  PrimaryPress press;
  press.pressed(window.hwnd);
  EXPECT_FALSE(press.capture_changed(window.hwnd, nullptr));
  EXPECT_EQ(GetCapture(), window.hwnd);
  EXPECT_TRUE(press.down());
  press.released(window.hwnd);
}

// Another window taking the pointer ends the press, and the lost keyboard
// told with it is not told again at a later press's release.
TEST(PrimaryPress, ACaptureTakenByAnotherWindowEndsThePressOnce) {
  TestWindow window;
  TestWindow menu;
  PrimaryPress press;
  press.pressed(window.hwnd);
  EXPECT_FALSE(press.keyboard_lost(window.hwnd));
  EXPECT_TRUE(press.capture_changed(window.hwnd, menu.hwnd));
  EXPECT_FALSE(press.down());
  ReleaseCapture();
  press.pressed(window.hwnd);
  EXPECT_FALSE(press.released(window.hwnd));
}

}  // namespace
}  // namespace tessaron::ui

// The worker's capture pass against a real window under Wine: another
// program's window paints nothing when asked, so its picture is copied from
// the screen; a minimised window is skipped and keeps the picture it had.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/win32/compositor_dwm.h"
#include "platform/win32/cursor_win32.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/hotkey_win32.h"
#include "wine/desktop/wine_apps.h"
#include "worker/worker.h"

namespace tessaron {
namespace {

using namespace std::chrono_literals;

TEST(Win32CapturePass, AMinimisedWindowKeepsThePictureItHad) {
  testing::StartedProgram notepad(L"notepad.exe");
  const HWND window = notepad.main_window();
  const auto handle = static_cast<WindowHandle>(reinterpret_cast<INT_PTR>(window));

  Win32Desktop desktop;
  DwmCompositor compositor;
  Win32HotkeyHost hotkeys;
  Win32CursorSource cursor;
  ManualWorkerClock clock;
  auto [shelf, inbox] = make_channel<InboxMessage>();
  auto [commands, worker_commands] = make_channel<WorkerCommand>();
  AppConfig config;
  config.thumbnail_refresh_ms = 1000;
  Worker worker(WorkerLaunch{config, {}, std::move(shelf), std::move(worker_commands), std::make_shared<SharedState>()},
                WorkerServices{desktop.platform(), hotkeys, compositor, cursor, clock});
  worker.start();
  worker.poll();
  ASSERT_TRUE(worker.captures().contains(handle));
  const RgbaImage before = worker.captures().at(handle);
  // Notepad as the screen shows it: mostly its white text area, with a menu bar's text.
  EXPECT_FALSE(is_one_colour(before));
  const auto pixels = before.pixels();
  std::size_t white = 0;
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    white += (pixels[i] > 240 && pixels[i + 1] > 240 && pixels[i + 2] > 240) ? 1 : 0;
  }
  EXPECT_GT(white * 2, pixels.size() / 4) << "white pixels of " << pixels.size() / 4;

  ShowWindow(window, SW_MINIMIZE);
  for (int i = 0; i < 100 && !IsIconic(window); ++i) std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(IsIconic(window));
  clock.advance(1000ms);  // the refresh pass is due
  worker.poll();
  // Captured now, it would be a 160 x 24 caption strip scaled to 240 x 36.
  EXPECT_EQ(worker.captures().at(handle), before);
  (void)inbox;
  (void)commands;
}

}  // namespace
}  // namespace tessaron

// The shelf program on the real Win32 host under Wine: the window it opens,
// what it hands the worker, close requests, and an idle shelf that presents
// no frames once it has settled.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shelf/program.h"
#include "ui/win32/win32_host.h"

namespace tessaron::shelf {
namespace {

WindowGroup group(std::uint8_t n, std::size_t windows) {
  WindowGroup g;
  g.id = GroupId::random();
  g.label = "app" + std::to_string(n) + ".exe";
  for (std::size_t i = 0; i < windows; ++i) {
    g.windows.push_back({"Window " + std::to_string(i), std::nullopt, static_cast<WindowHandle>(100 * n + i)});
  }
  g.window_count = windows;
  return g;
}

// The shelf program with its worker ends in the test's hands.
class ShelfOnWin32 : public ::testing::Test {
 protected:
  void start(AppConfig config) {
    auto [inbox_sender, inbox] = make_channel<InboxMessage>();
    worker_.emplace(std::move(inbox_sender));
    Boot booted = boot(
        ShelfParams{MonitorInfo{0, 0, 0, 1920, 1080}, std::move(inbox), std::nullopt, std::move(config), shared_, 1},
        ShelfServices{});
    shelf_window_ = booted.state.shelf_window;
    runtime_ = std::make_unique<ui::Runtime<ShelfState, ShelfMessage>>(host_, program(), std::move(booted.state),
                                                                       std::move(booted.task));
    hwnd_ = reinterpret_cast<HWND>(static_cast<std::intptr_t>(host_.native_handle(shelf_window_).value_or(0)));
  }

  // Runs the message loop until `ms` have passed.
  void run_for(UINT ms) {
    const UINT_PTR timer = SetTimer(nullptr, 0, ms, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      PostQuitMessage(0);
    });
    ASSERT_NE(timer, 0u);
    ASSERT_TRUE(host_.run().ok());
  }

  ui::Win32Host host_;
  std::shared_ptr<SharedState> shared_ = std::make_shared<SharedState>();
  std::optional<Sender<InboxMessage>> worker_;
  ui::WindowId shelf_window_;
  std::unique_ptr<ui::Runtime<ShelfState, ShelfMessage>> runtime_;
  HWND hwnd_ = nullptr;
};

AppConfig welcomed() {
  AppConfig config;
  config.first_run_complete = true;
  return config;
}

TEST_F(ShelfOnWin32, TheShelfIsATopmostToolStripWithoutCaptionThatIgnoresCloseRequests) {
  start(welcomed());
  ASSERT_NE(hwnd_, nullptr);
  wchar_t title[64] = {};
  GetWindowTextW(hwnd_, title, 64);
  EXPECT_EQ(std::wstring(title), L"Tessaron Shelf");
  RECT r{};
  ASSERT_TRUE(GetWindowRect(hwnd_, &r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 1080);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
  EXPECT_EQ(style & WS_CAPTION, 0u);
  EXPECT_EQ(style & WS_THICKFRAME, 0u);
  EXPECT_NE(ex_style & WS_EX_TOPMOST, 0u);
  EXPECT_NE(ex_style & WS_EX_TOOLWINDOW, 0u);
  EXPECT_EQ(ex_style & WS_EX_APPWINDOW, 0u);

  // Alt+F4 ends in a close request, which the shelf ignores.
  PostMessageW(hwnd_, WM_CLOSE, 0, 0);
  run_for(600);
  EXPECT_TRUE(IsWindow(hwnd_));
  EXPECT_TRUE(IsWindowVisible(hwnd_));
  // The boot's handle query reached the worker's cell.
  EXPECT_EQ(shared_->shelf_window.load().value_or(std::nullopt),
            std::optional<WindowHandle>(static_cast<WindowHandle>(reinterpret_cast<std::intptr_t>(hwnd_))));
}

TEST_F(ShelfOnWin32, AnIdleShelfPresentsNoFramesAfterItSettles) {
  start(welcomed());
  worker_->send(UpdateGroups{{group(1, 2), group(2, 1), group(3, 3)}});
  run_for(1500);
  const auto settled = runtime_->core().total_repaints();
  EXPECT_GT(settled, 0u);
  // Forty ticks, each draining the inbox and measuring every slot.
  run_for(10000);
  EXPECT_EQ(runtime_->core().total_repaints(), settled);
}

}  // namespace
}  // namespace tessaron::shelf

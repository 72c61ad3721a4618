// The shelf program on the real Win32 host under Wine: the window it opens,
// what it hands the worker, close requests, and an idle shelf that presents
// no frames once it has settled.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ascii.h"
#include "core/title_text.h"
#include "core/utf8.h"
#include "desktop/grouping.h"
#include "desktop/icon_cache.h"
#include "desktop/window_listing.h"
#include "platform/desktop_text.h"
#include "platform/win32/desktop_win32.h"
#include "shelf/program.h"
#include "ui/win32/win32_host.h"
#include "wine/helpers/hostile_program.h"
#include "wine/helpers/hostile_titles.h"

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

// Titles another program chose, 64 KiB long or full of symbols, from the real
// listing through grouping into the cards, collapsed and expanded.
TEST_F(ShelfOnWin32, HostileTitlesFromTheRealDesktopAreCleanedAndDrawnInsideTheShelf) {
  tessaron::testing::HostileProgram long_titled(L"pump long 1");
  tessaron::testing::HostileProgram symbol_titled(L"pump symbols 1");
  Win32Desktop win32;
  auto desktop = win32.platform();
  auto tracker = create_tracker(desktop.windows, desktop.processes);
  assign_initial_windows(tracker);
  const auto group = std::ranges::find_if(
      tracker.groups, [](const TrackedGroup& g) { return ascii_iequals(g.name, "hostile_window.exe"); });
  ASSERT_NE(group, tracker.groups.end());
  ASSERT_EQ(group->windows.size(), 2u);
  IconCache icons(desktop.icons, desktop.processes);
  look_up_icons(tracker, icons, desktop.processes);
  const auto snapshot = build_snapshot(tracker, icons, {}, std::chrono::steady_clock::now());
  const auto shown = std::ranges::find(snapshot, group->id, &WindowGroup::id);
  ASSERT_NE(shown, snapshot.end());

  const auto symbols_utf8 = [] {
    const auto wide = tessaron::testing::symbol_title();
    return utf8_from_utf16(std::u16string(wide.begin(), wide.end()));
  }();
  bool saw_long = false;
  bool saw_symbols = false;
  for (const auto& entry : shown->windows) {
    EXPECT_TRUE(is_valid_utf8(entry.title));
    if (entry.title.starts_with("0123456789")) {
      saw_long = true;
      // Cut at the listing's capacity, never inside a character: the pairs came through whole.
      EXPECT_LE(entry.title.size(), 3 * (kTitleCapacity - 1));
      EXPECT_EQ(entry.title.find("\xef\xbf\xbd"), std::string::npos);
    } else {
      saw_symbols = true;
      // Every unit as the program set it; only the unpaired half became U+FFFD.
      EXPECT_EQ(entry.title, symbols_utf8);
    }
    const auto clean = text::clean_title(entry.title);
    EXPECT_TRUE(is_valid_utf8(clean));
    EXPECT_EQ(clean.find_first_of("\t\r\n\x1b"), std::string::npos) << clean;
    EXPECT_TRUE(is_valid_utf8(text::truncate_chars(clean, 30, 27)));
  }
  EXPECT_TRUE(saw_long && saw_symbols);

  start(welcomed());
  worker_->send(UpdateGroups{snapshot});
  run_for(800);
  const auto inside_the_shelf = [&](const std::string& key) {
    const auto bounds = runtime_->core().visible_bounds(key);
    ASSERT_TRUE(bounds) << key;
    EXPECT_GE(bounds->x, 0.0f) << key;
    EXPECT_LE(bounds->x + bounds->width, 200.5f) << key;
  };
  inside_the_shelf(group_slot_key(group->id));
  // Expanded as a person expands it: a click on its card.
  const auto card = runtime_->core().visible_bounds(group_slot_key(group->id));
  ASSERT_TRUE(card);
  const LPARAM centre =
      MAKELPARAM(static_cast<int>(card->x + card->width / 2), static_cast<int>(card->y + card->height / 2));
  PostMessageW(hwnd_, WM_MOUSEMOVE, 0, centre);
  PostMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, centre);
  PostMessageW(hwnd_, WM_LBUTTONUP, 0, centre);
  run_for(800);
  ASSERT_TRUE(runtime_->state().expanded && runtime_->state().expanded_group == group->id)
      << "the click expanded the card";
  inside_the_shelf(window_slot_key(group->id, 0));
  inside_the_shelf(window_slot_key(group->id, 1));
  EXPECT_TRUE(IsWindow(hwnd_));
}

}  // namespace
}  // namespace tessaron::shelf

// The worker's real platform calls against a program that stops answering
// messages, with the shelf's own thread stopped too: polls, hotkeys, group
// switches, activations, captures and the frame refresh all come back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "core/ascii.h"
#include "core/log.h"
#include "platform/fake/hotkey_fake.h"
#include "platform/win32/compositor_dwm.h"
#include "platform/win32/cursor_win32.h"
#include "platform/win32/desktop_win32.h"
#include "wine/helpers/hostile_program.h"
#include "worker/worker.h"

namespace tessaron {
namespace {

using namespace std::chrono_literals;

LRESULT CALLBACK plain_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// A stand-in shelf window on a thread that takes no message until released.
class StoppedShelf {
 public:
  StoppedShelf() {
    std::promise<HWND> made;
    auto window = made.get_future();
    thread_ = std::thread([this, &made] {
      WNDCLASSW c{};
      c.lpfnWndProc = plain_procedure;
      c.hInstance = GetModuleHandleW(nullptr);
      c.lpszClassName = L"TessaronStoppedShelf";
      RegisterClassW(&c);
      HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, L"TessaronStoppedShelf", L"Tessaron Shelf", WS_POPUP | WS_VISIBLE,
                                  0, 0, 200, 1080, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
      made.set_value(hwnd);
      WaitForSingleObject(release_.get(), INFINITE);
      DestroyWindow(hwnd);
    });
    hwnd_ = window.get();
  }
  ~StoppedShelf() {
    release();
    thread_.join();
  }
  void release() { SetEvent(release_.get()); }
  WindowHandle handle() const { return win32::from_hwnd(hwnd_); }

 private:
  win32::UniqueKernelHandle release_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::thread thread_;
  HWND hwnd_ = nullptr;
};

TEST(Win32HungWindow, TheWorkerKeepsPollingSwitchingAndCapturingBesideAStoppedProgram) {
  const log::Capture lines;
  testing::HostileProgram hung(L"hang \"Tessaron hung worker\"");
  const auto hung_windows = hung.windows();
  ASSERT_EQ(hung_windows.size(), 1u);
  const auto hung_window = win32::from_hwnd(hung_windows[0]);
  StoppedShelf shelf;

  Win32Desktop win32;
  FakeHotkeyHost hotkeys;
  DwmCompositor compositor;
  Win32CursorSource cursor;
  ManualWorkerClock clock;
  WorkerServices services(win32.platform(), hotkeys, compositor, cursor, clock);
  auto [shelf_sender, inbox] = make_channel<InboxMessage>();
  auto [commands, worker_commands] = make_channel<WorkerCommand>();
  auto shared = std::make_shared<SharedState>();
  shared->shelf_window.store(shelf.handle());
  AppConfig config;
  config.hotkeys = {{"next_group", "Ctrl+Alt+Down"}, {"previous_group", "Ctrl+Alt+Up"}};
  Worker worker(WorkerLaunch{config, {}, std::move(shelf_sender), std::move(worker_commands), shared},
                std::move(services));

  constexpr std::uint64_t kPolls = 12;
  std::packaged_task<void()> run([&] {
    worker.start();
    for (std::uint64_t i = 0; i < kPolls; ++i) {
      const auto& groups = worker.tracker().groups;
      const auto hung_group = std::ranges::find_if(
          groups, [](const TrackedGroup& g) { return ascii_iequals(g.name, "hostile_window.exe"); });
      if (hung_group != groups.end()) {
        // To the stopped program's group and away again, then straight to its window.
        commands.send(SwitchToGroup{hung_group->id});
        shared->expanded.store(i % 2 == 0 ? std::optional<GroupId>(hung_group->id) : std::nullopt);
      }
      for (const auto& [id, combination] : hotkeys.registered()) hotkeys.press(id);
      commands.send(ActivateWindow{hung_window});
      clock.advance(std::chrono::milliseconds(config.thumbnail_refresh_ms));
      worker.poll();
    }
  });
  auto done = run.get_future();
  std::thread worker_thread(std::move(run));
  const bool returned = done.wait_for(120s) == std::future_status::ready;
  if (!returned) {
    // Free whatever waits, so the test fails instead of hanging.
    hung.end();
    shelf.release();
  }
  worker_thread.join();
  ASSERT_TRUE(returned) << "the worker stalled beside the stopped program";
  done.get();

  EXPECT_EQ(worker.poll_count(), kPolls);
  EXPECT_EQ(hotkeys.pending(), 0u);
  EXPECT_TRUE(worker.tracker().window_map.contains(hung_window));
  // Every capture pass reached its end; the stopped program's window was skipped each time.
  const auto all = lines.messages();
  const auto passes = std::ranges::count_if(all, [](const std::string& l) { return l.find("[capture]") != l.npos; });
  EXPECT_GE(passes, static_cast<std::ptrdiff_t>(kPolls));
  EXPECT_FALSE(worker.captures().contains(hung_window));
}

}  // namespace
}  // namespace tessaron

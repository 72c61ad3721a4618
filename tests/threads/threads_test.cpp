// The program's threads together, as start-up wires them: the worker polling
// on a thread of its own, the shelf's runtime on this one, and a tray thread
// choosing menu items, all talking through channels and shared cells. Run
// under ThreadSanitizer (`make test-tsan`) this shows any unguarded sharing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "core/channel.h"
#include "core/log.h"
#include "core/shared_cell.h"
#include "desktop/tray_menu.h"
#include "platform/fake/compositor_fake.h"
#include "platform/fake/cursor_fake.h"
#include "platform/fake/desktop_fake.h"
#include "platform/fake/hotkey_fake.h"
#include "platform/fake/worker_waker_fake.h"
#include "shelf/program.h"
#include "ui/fake/headless_host.h"
#include "worker/worker.h"

namespace tessaron {
namespace {

using namespace std::chrono_literals;

constexpr Rect kMonitor{0, 0, 1920, 1080};
constexpr ProcessId kOwnPid = 4242;

TEST(SharedCellThreads, ReadersSeeWholeValuesWhileAWriterStores) {
  SharedCell<SlotBounds> bounds;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (std::int32_t i = 0; i < 2000; ++i) {
      SlotBounds value;
      value["slot"] = Rect{i, i, i, i};
      bounds.store(std::move(value));
    }
    done = true;
  });
  std::size_t torn = 0;
  while (!done) {
    if (const auto value = bounds.load(); value && !value->empty()) {
      const auto r = value->at("slot").whole;
      torn += (r.x != r.y || r.x != r.width || r.x != r.height) ? 1 : 0;
    }
  }
  writer.join();
  EXPECT_EQ(torn, 0u);
}

TEST(SharedCellThreads, AtomicFlagsAndCellsCrossThreadsBothWays) {
  auto shared = std::make_shared<SharedState>();
  std::thread other([shared] {
    for (int i = 0; i < 1000; ++i) {
      shared->auto_hide = (i % 2) == 0;
      shared->dock = i % 2 ? DockPosition::Top : DockPosition::Left;
      shared->monitor.store(Rect{0, 0, 1000 + i, 1000});
      (void)shared->expanded.load();
    }
  });
  for (int i = 0; i < 1000; ++i) {
    shared->expanded.store(std::nullopt);
    (void)shared->auto_hide.load();
    (void)shared->dock.load();
    (void)shared->monitor.load();
  }
  other.join();
  EXPECT_EQ(shared->monitor.load()->width, 1999);
}

// The whole program minus Win32: the worker runs its real loop on its own
// thread with a short poll, the shelf program runs on the headless host here,
// and a tray thread sends commands, ending with Quit.
TEST(ProgramThreads, WorkerShelfAndTrayRunSideBySideUntilQuit) {
  log::Capture capture;
  FakeDesktop desktop;
  desktop.set_monitors({kMonitor});
  desktop.set_current_process(kOwnPid);
  desktop.add_process(kOwnPid, "C:\\Tessaron\\tessaron.exe");
  desktop.add_process(100, "C:\\windows\\system32\\notepad.exe");
  desktop.add_process(200, "C:\\Tools\\editor.exe");
  desktop.add_app_window(100, "Untitled - Notepad");
  desktop.add_app_window(200, "notes.txt - Editor");
  desktop.add_app_window(200, "todo.txt - Editor");
  FakeHotkeyHost hotkeys;
  FakeCompositor compositor;
  FakeCursorSource cursor;
  SteadyWorkerClock clock;
  // Waits on the real clock; the tray's and the shelf's sends ring it from their threads.
  FakeWorkerWaker waker{[](std::chrono::milliseconds passed) { std::this_thread::sleep_for(passed); }};

  AppConfig config;
  config.first_run_complete = true;
  config.poll_interval_ms = 2;
  config.thumbnail_refresh_ms = 10;
  config.hotkeys = {{"next_group", "Ctrl+Alt+Down"}};
  auto shared = std::make_shared<SharedState>();
  auto [inbox_sender, inbox] = make_channel<InboxMessage>();
  auto [command_sender, commands] = make_channel<WorkerCommand>();
  auto [tray_sender, tray_receiver] = make_channel<TrayCommand>();

  std::atomic<int> exit_code{-1};
  std::thread worker_thread;
  {
    WorkerServices services{desktop.platform(), hotkeys, compositor, cursor, clock};
    services.waker = &waker;
    // std::function needs a copyable callable; the receiver is handed over once.
    auto tray_end = std::make_shared<std::optional<Receiver<TrayCommand>>>(std::move(tray_receiver));
    services.start_tray = [tray_end]() -> std::optional<TrayLink> {
      if (!*tray_end) return std::nullopt;
      auto receiver = std::move(**tray_end);
      tray_end->reset();
      return TrayLink{std::move(receiver), make_channel<TrayBalloon>().first};
    };
    services.exit_process = [&exit_code](int code) { exit_code = code; };
    WorkerLaunch launch{config, {}, inbox_sender, std::move(commands), shared};
    worker_thread = std::thread([launch = std::move(launch), services = std::move(services)]() mutable {
      run_worker(std::move(launch), std::move(services));
    });
  }

  std::thread tray_thread([sender = tray_sender, shared]() mutable {
    for (int i = 0; i < 20; ++i) {
      // The check mark as the real tray reads it, from the shelf's thread.
      for (const auto& item : tray_menu_items(shared->shelf_shown.load())) {
        if (item.text == u"Toggle Shelf") {
          if (const auto command = tray_command(item.id)) sender.send(*command);
        }
      }
      std::this_thread::sleep_for(3ms);
    }
  });

  ui::HeadlessHost host;
  shelf::ShelfServices services;
  services.program_directory = std::filesystem::temp_directory_path();
  auto booted = shelf::boot({MonitorInfo{0, kMonitor.x, kMonitor.y, kMonitor.width, kMonitor.height}, std::move(inbox),
                             std::move(command_sender), config, shared, 1},
                            std::move(services));
  ui::Runtime<shelf::ShelfState, shelf::ShelfMessage> app(host, shelf::program(), std::move(booted.state),
                                                          std::move(booted.task));
  // Ticks drain the worker's snapshots and store the measured slots the worker reads.
  // The worker's snapshots also wake this thread, between the ticks.
  for (int i = 0; i < 200 && app.state().groups.size() < 2; ++i) {
    host.deliver_wakes();
    host.advance(shelf::kTickPeriod);
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_GE(app.state().groups.size(), 2u);
  for (int i = 0; i < 40; ++i) {
    host.deliver_wakes();
    host.advance(shelf::kTickPeriod);
    std::this_thread::sleep_for(1ms);
  }
  tray_thread.join();
  tray_sender.send(TrayCommand::Quit);
  worker_thread.join();
  EXPECT_EQ(exit_code.load(), 0);
  EXPECT_TRUE(shared->bounds.load().has_value());
  // The Quit, and the toggles sent once the worker had hooked the tray's channel, rang from the tray's thread.
  EXPECT_GT(waker.rings(), 0);
}

}  // namespace
}  // namespace tessaron

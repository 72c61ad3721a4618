// How soon a live picture follows its card, with the real threads: the worker
// on its own thread, waiting between polls as it does in the program, the
// shelf's runtime on this one, and the fake compositor between them. The poll
// is a minute long, so only the shelf's word can move a picture. Each scroll
// of the strip is timed from the layout that moved the cards to the
// compositor's new placement; the figures are printed, not asserted, since
// the machine is shared.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/channel.h"
#include "core/log.h"
#include "platform/fake/compositor_fake.h"
#include "platform/fake/cursor_fake.h"
#include "platform/fake/desktop_fake.h"
#include "platform/fake/hotkey_fake.h"
#include "shelf/program.h"
#include "ui/fake/headless_host.h"
#include "worker/worker.h"

namespace tessaron {
namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// The fake compositor behind a lock, noting when each source was last placed.
class TimedCompositor final : public Compositor {
 public:
  explicit TimedCompositor(FakeCompositor& inner) : inner_(inner) {}

  std::optional<ThumbnailHandle> register_thumbnail(WindowHandle destination, WindowHandle source) override {
    const std::lock_guard lock(mutex_);
    return inner_.register_thumbnail(destination, source);
  }
  std::optional<SourceSize> query_source_size(ThumbnailHandle thumbnail) override {
    const std::lock_guard lock(mutex_);
    return inner_.query_source_size(thumbnail);
  }
  bool place_thumbnail(ThumbnailHandle thumbnail, const ThumbnailView& view) override {
    const std::lock_guard lock(mutex_);
    const auto live = inner_.thumbnails().find(thumbnail);
    if (live != inner_.thumbnails().end()) placed_[live->second.source] = Steady::now();
    return inner_.place_thumbnail(thumbnail, view);
  }
  void unregister_thumbnail(ThumbnailHandle thumbnail) override {
    const std::lock_guard lock(mutex_);
    inner_.unregister_thumbnail(thumbnail);
  }
  void refresh_frame(WindowHandle window) override {
    const std::lock_guard lock(mutex_);
    inner_.refresh_frame(window);
  }

  std::optional<Steady::time_point> last_placed(WindowHandle source) const {
    const std::lock_guard lock(mutex_);
    const auto found = placed_.find(source);
    if (found == placed_.end()) return std::nullopt;
    return found->second;
  }

 private:
  FakeCompositor& inner_;
  mutable std::mutex mutex_;
  std::map<WindowHandle, Steady::time_point> placed_;
};

// Wakes as the program's waker does: at once when another thread rings it.
class RingingWaker final : public WorkerWaker {
 public:
  std::function<void()> ring_function() override {
    return [state = state_] {
      {
        const std::lock_guard lock(state->mutex);
        state->rung = true;
      }
      state->changed.notify_one();
    };
  }
  Wake wait(std::chrono::milliseconds timeout) override {
    std::unique_lock lock(state_->mutex);
    const bool rung = state_->changed.wait_for(lock, timeout, [&] { return state_->rung; });
    state_->rung = false;
    return rung ? Wake::Work : Wake::TimeUp;
  }
  std::vector<DesktopEvent> take_window_events() override { return {}; }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool rung = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

TEST(ThumbnailLatency, APictureFollowsItsScrolledCardWithoutWaitingForAPoll) {
  log::Capture quiet;
  constexpr Rect kScreen{0, 0, 1920, 1080};
  constexpr ProcessId kShelfPid = 4343;
  FakeDesktop desktop;
  desktop.set_monitors({kScreen});
  desktop.set_current_process(kShelfPid);
  desktop.add_process(kShelfPid, "C:\\Tessaron\\tessaron.exe");
  // More cards than the strip shows, so it scrolls.
  std::vector<WindowHandle> windows;
  for (ProcessId p = 0; p < 12; ++p) {
    desktop.add_process(500 + p, "C:\\Apps\\app" + std::to_string(p) + ".exe");
    windows.push_back(desktop.add_app_window(500 + p, "Window " + std::to_string(p)));
  }
  FakeCompositor fake;
  for (const auto w : windows) fake.set_source_size(w, {800, 600});
  TimedCompositor compositor(fake);
  FakeHotkeyHost hotkeys;
  FakeCursorSource cursor;
  SteadyWorkerClock clock;
  RingingWaker waker;

  AppConfig config;
  config.first_run_complete = true;
  config.poll_interval_ms = 60000;
  auto shared = std::make_shared<SharedState>();
  auto [inbox_sender, inbox] = make_channel<InboxMessage>();
  auto [command_sender, commands] = make_channel<WorkerCommand>();
  std::atomic<int> exit_code{-1};
  auto [tray_sender, tray_receiver] = make_channel<TrayCommand>();
  std::thread worker_thread;
  {
    WorkerServices services{desktop.platform(), hotkeys, compositor, cursor, clock};
    services.waker = &waker;
    auto tray_end = std::make_shared<std::optional<Receiver<TrayCommand>>>(std::move(tray_receiver));
    services.start_tray = [tray_end]() -> std::optional<TrayLink> {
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

  ui::HeadlessHost host;
  shelf::ShelfServices services;
  services.program_directory = std::filesystem::temp_directory_path();
  auto booted = shelf::boot({MonitorInfo{0, kScreen.x, kScreen.y, kScreen.width, kScreen.height}, std::move(inbox),
                             std::move(command_sender), config, shared, 1},
                            std::move(services));
  const auto shelf_window = booted.state.shelf_window;
  ui::Runtime<shelf::ShelfState, shelf::ShelfMessage> app(host, shelf::program(), std::move(booted.state),
                                                          std::move(booted.task));
  // The worker's first snapshot draws the cards; their pictures are placed once it hears of them.
  const auto wait_for = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      host.deliver_wakes();
      std::this_thread::sleep_for(1ms);
    }
    return done();
  };
  ASSERT_TRUE(wait_for([&] { return app.state().groups.size() == windows.size(); }));
  const auto first = windows.front();
  ASSERT_TRUE(wait_for([&] { return compositor.last_placed(first).has_value(); }));

  std::vector<double> followed_ms;
  for (int move = 0; move < 40; ++move) {
    const auto before = compositor.last_placed(first);
    const auto moved = Steady::now();
    // Down, then back up: every scroll moves every card.
    host.wheel(shelf_window, {100, 500}, move % 2 == 0 ? -2.0f : 2.0f);
    ASSERT_TRUE(wait_for([&] { return compositor.last_placed(first) != before; })) << "move " << move;
    followed_ms.push_back(std::chrono::duration<double, std::milli>(*compositor.last_placed(first) - moved).count());
  }

  tray_sender.send(TrayCommand::Quit);
  worker_thread.join();
  EXPECT_EQ(exit_code.load(), 0);

  std::sort(followed_ms.begin(), followed_ms.end());
  const double median = followed_ms[followed_ms.size() / 2];
  std::cout << "[ measure  ] a scrolled card's live picture followed in " << median << " ms (median of "
            << followed_ms.size() << " scrolls; fastest " << followed_ms.front() << " ms, slowest "
            << followed_ms.back() << " ms; the poll was " << config.poll_interval_ms << " ms)\n";
  RecordProperty("median_ms", std::to_string(median));
}

}  // namespace
}  // namespace tessaron

// The desktop rules over the real Win32 layer when other programs misbehave:
// windows that vanish mid-question, processes that end while they are named,
// thousands of windows, and a program that stops answering messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <thread>

#include "core/ascii.h"
#include "desktop/group_switching.h"
#include "desktop/grouping.h"
#include "desktop/icon_cache.h"
#include "desktop/window_capture.h"
#include "desktop/window_listing.h"
#include "platform/win32/desktop_win32.h"
#include "wine/helpers/hostile_program.h"
#include "wine_apps.h"

namespace tessaron {
namespace {

using namespace std::chrono_literals;
using testing::handle_of;
using testing::HostileProgram;
using testing::OwnWindow;
// The worker's default thumbnail width; what is asked here is whether a capture comes back at all.
constexpr std::uint32_t kPictureWidth = 240;

// Runs `calls` on a thread of its own and fails, rather than hangs, when they
// have not returned within a generous time; `unblock` then frees them.
void returns_within(std::chrono::seconds limit, const std::function<void()>& calls,
                    const std::function<void()>& unblock) {
  std::packaged_task<void()> task(calls);
  auto done = task.get_future();
  std::thread runner(std::move(task));
  if (done.wait_for(limit) != std::future_status::ready) {
    ADD_FAILURE() << "the calls did not return within " << limit.count() << " s";
    unblock();
  }
  runner.join();
  done.get();
}

std::size_t listed_of(const std::vector<WindowInfo>& windows, DWORD pid) {
  return static_cast<std::size_t>(std::ranges::count(windows, ProcessId{pid}, &WindowInfo::pid));
}

const TrackedGroup* group_named(const WindowTracker& tracker, std::string_view name) {
  const auto it =
      std::ranges::find_if(tracker.groups, [&](const TrackedGroup& g) { return ascii_iequals(g.name, name); });
  return it == tracker.groups.end() ? nullptr : &*it;
}

// The real window system, except that one window is closed right before its
// title is asked for: what happens when a program closes a window between the
// listing and the title query.
class ClosesBeforeTheTitle final : public WindowSystem {
 public:
  ClosesBeforeTheTitle(WindowSystem& real, WindowHandle victim, std::function<void()> close)
      : real_(real), victim_(victim), close_(std::move(close)) {}

  std::vector<WindowHandle> top_level_windows() override { return real_.top_level_windows(); }
  bool is_visible(WindowHandle w) override { return real_.is_visible(w); }
  bool is_minimized(WindowHandle w) override { return real_.is_minimized(w); }
  std::uint32_t style(WindowHandle w) override { return real_.style(w); }
  std::uint32_t extended_style(WindowHandle w) override { return real_.extended_style(w); }
  std::optional<std::uint32_t> cloaked(WindowHandle w) override { return real_.cloaked(w); }
  std::optional<WindowHandle> owner(WindowHandle w) override { return real_.owner(w); }
  ProcessId process_id(WindowHandle w) override { return real_.process_id(w); }
  std::u16string title(WindowHandle w, std::size_t capacity) override {
    if (w == victim_ && close_) std::exchange(close_, nullptr)();
    return real_.title(w, capacity);
  }
  bool answers_messages(WindowHandle w) override { return real_.answers_messages(w); }
  std::optional<Rect> window_rect(WindowHandle w) override { return real_.window_rect(w); }
  std::optional<Rect> restored_rect(WindowHandle w) override { return real_.restored_rect(w); }
  std::optional<WindowHandle> foreground_window() override { return real_.foreground_window(); }
  bool is_desktop(WindowHandle w) override { return real_.is_desktop(w); }
  ProcessId current_process_id() override { return real_.current_process_id(); }
  std::optional<ProcessId> core_window_process(WindowHandle w) override { return real_.core_window_process(w); }
  std::optional<std::u16string> app_id(WindowHandle w) override { return real_.app_id(w); }

 private:
  WindowSystem& real_;
  WindowHandle victim_;
  std::function<void()> close_;
};

// The real process system, except that the process is ended right before its
// image path is asked for.
class EndsBeforeTheName final : public ProcessSystem {
 public:
  EndsBeforeTheName(ProcessSystem& real, HostileProgram& program) : real_(real), program_(program) {}
  std::optional<std::u16string> image_path(ProcessId pid) override {
    if (pid == program_.pid()) {
      ++asked_;
      program_.end();
    }
    return real_.image_path(pid);
  }
  std::optional<std::vector<ProcessId>> process_ids(std::size_t capacity) override {
    return real_.process_ids(capacity);
  }
  std::optional<std::u16string> app_id(ProcessId pid) override { return real_.app_id(pid); }
  std::optional<bool> is_elevated(ProcessId pid) override { return real_.is_elevated(pid); }
  int asked() const { return asked_; }

 private:
  ProcessSystem& real_;
  HostileProgram& program_;
  int asked_ = 0;
};

class Win32HostileDesktop : public ::testing::Test {
 protected:
  Win32Desktop win32;
  DesktopPlatform desktop = win32.platform();
};

TEST_F(Win32HostileDesktop, AWindowClosedBeforeItsTitleIsReadIsLeftOutAndReportedGone) {
  const OwnWindow stays(L"Tessaron stays", 0, RGB(10, 10, 10));
  auto own = std::make_unique<OwnWindow>(L"Tessaron closes", 0, RGB(20, 20, 20));
  HostileProgram other(L"pump \"Tessaron other closes\" 1");
  const auto other_windows = other.windows();
  ASSERT_EQ(other_windows.size(), 1u);

  struct Case {
    const char* what;
    HWND victim;
    std::function<void()> close;
  };
  const HWND own_victim = own->handle();
  const Case cases[] = {
      {"a window of this process", own_victim, [&] { own.reset(); }},
      {"a window of a program that ends", other_windows[0], [&] { other.end(); }},
  };
  for (const auto& c : cases) {
    auto tracker = create_tracker(desktop.windows, desktop.processes);
    ASSERT_TRUE(tracker.window_map.contains(handle_of(c.victim))) << c.what;
    assign_initial_windows(tracker);

    ClosesBeforeTheTitle closing(desktop.windows, handle_of(c.victim), c.close);
    const auto changes = diff_windows(tracker, closing, desktop.processes, std::chrono::steady_clock::now());
    EXPECT_FALSE(tracker.window_map.contains(handle_of(c.victim))) << c.what;
    EXPECT_TRUE(tracker.window_map.contains(handle_of(stays.handle()))) << c.what;
    EXPECT_NE(std::ranges::find(changes, WindowChange{Removed{handle_of(c.victim)}}), changes.end()) << c.what;
    apply_changes(tracker, changes);

    // What the worker may still do with the old handle before the next listing.
    EXPECT_EQ(capture_window(desktop.windows, desktop.capture, handle_of(c.victim), kPictureWidth), std::nullopt)
        << c.what;
    EXPECT_FALSE(desktop.windows.answers_messages(handle_of(c.victim))) << c.what;
    desktop.activation.show_window(handle_of(c.victim), ShowCommand::Minimize);
    activate_window(desktop.activation, handle_of(c.victim));
  }
}

TEST_F(Win32HostileDesktop, AProcessThatEndsWhileItIsNamedIsLeftOutAndForgotten) {
  HostileProgram program(L"pump \"Tessaron ends while named\" 2");
  const DWORD pid = program.pid();
  EndsBeforeTheName ending(desktop.processes, program);
  ListingCache names;
  const auto first = list_windows(desktop.windows, ending, names);
  EXPECT_EQ(ending.asked(), 1);
  // The name was asked while the process ended; whatever the system answered,
  // the listing holds only what was alive to be named, and nothing broken.
  for (const auto& w : first) {
    if (w.pid == pid) {
      EXPECT_TRUE(ascii_iequals(w.process_name, "hostile_window.exe")) << w.process_name;
    }
  }
  // The windows went with the process: the next listing forgets the process,
  // so a new program given the same id is named afresh.
  const auto second = list_windows(desktop.windows, desktop.processes, names);
  EXPECT_EQ(listed_of(second, pid), 0u);
  EXPECT_FALSE(names.processes.contains(pid));
}

TEST_F(Win32HostileDesktop, ProgramsThatOpenAWindowAndEndAtOnceNeverBreakTheListing) {
  ListingCache names;
  std::vector<std::unique_ptr<HostileProgram>> started;
  std::vector<DWORD> pids;
  for (int i = 0; i < 12; ++i) {
    started.push_back(std::make_unique<HostileProgram>(L"blink"));
    pids.push_back(started.back()->pid());
    for (int listing = 0; listing < 3; ++listing) {
      for (const auto& w : list_windows(desktop.windows, desktop.processes, names)) {
        EXPECT_FALSE(w.process_name.empty());
        EXPECT_FALSE(w.title.empty());
      }
    }
  }
  for (const auto& program : started) WaitForSingleObject(program->process(), 10000);
  const auto after = list_windows(desktop.windows, desktop.processes, names);
  for (const DWORD pid : pids) {
    EXPECT_EQ(listed_of(after, pid), 0u);
    EXPECT_FALSE(names.processes.contains(pid));
  }
}

TEST_F(Win32HostileDesktop, TwoThousandWindowsAreListedAndGroupedAndThePollIsTimed) {
  constexpr std::size_t kCount = 2000;
  const auto opening = std::chrono::steady_clock::now();
  // Minimised, so that Wine maps no X window for each: the listing asks the
  // same questions of them as of windows in view.
  HostileProgram crowd(L"minimised \"Tessaron crowd\" 2000", 300000);
  const auto opened = std::chrono::steady_clock::now();

  const auto t0 = std::chrono::steady_clock::now();
  auto tracker = create_tracker(desktop.windows, desktop.processes);
  assign_initial_windows(tracker);
  const auto t1 = std::chrono::steady_clock::now();
  const auto* crowd_group = group_named(tracker, "hostile_window.exe");
  ASSERT_NE(crowd_group, nullptr);
  EXPECT_EQ(crowd_group->windows.size(), kCount);

  // The worker's listing step, as every poll runs it over an unchanged desktop.
  constexpr int kPolls = 2;
  for (int i = 0; i < kPolls; ++i) {
    const auto changes = diff_windows(tracker, desktop.windows, desktop.processes, std::chrono::steady_clock::now());
    EXPECT_FALSE(apply_changes(tracker, changes));
  }
  const auto t2 = std::chrono::steady_clock::now();
  IconCache icons(desktop.icons, desktop.processes);
  look_up_icons(tracker, icons, desktop.processes);
  const auto snapshot = build_snapshot(tracker, icons, {}, std::chrono::steady_clock::now());
  const auto t3 = std::chrono::steady_clock::now();
  const auto shown = std::ranges::find(snapshot, crowd_group->id, &WindowGroup::id);
  ASSERT_NE(shown, snapshot.end());
  EXPECT_EQ(shown->window_count, kCount);

  using ms = std::chrono::duration<double, std::milli>;
  std::cout << "[ 2000 windows ] opening " << ms(opened - opening).count() << " ms, first listing and grouping "
            << ms(t1 - t0).count() << " ms, one poll's listing " << ms(t2 - t1).count() / kPolls << " ms, snapshot "
            << ms(t3 - t2).count() << " ms\n";
}

TEST_F(Win32HostileDesktop, AProgramThatStopsAnsweringHoldsUpNoCall) {
  HostileProgram hung(L"hang \"Tessaron hung\"");
  const auto windows = hung.windows();
  ASSERT_EQ(windows.size(), 1u);
  const auto window = handle_of(windows[0]);
  HostileProgram answering(L"pump \"Tessaron answering\" 1");
  ASSERT_EQ(answering.windows().size(), 1u);
  const auto healthy = handle_of(answering.windows()[0]);

  returns_within(
      60s,
      [&] {
        EXPECT_EQ(desktop.windows.title(window, kTitleCapacity), u"Tessaron hung");
        EXPECT_FALSE(desktop.windows.answers_messages(window));
        EXPECT_TRUE(desktop.windows.answers_messages(healthy));
        EXPECT_EQ(capture_window(desktop.windows, desktop.capture, window, kPictureWidth), std::nullopt);

        auto tracker = create_tracker(desktop.windows, desktop.processes);
        assign_initial_windows(tracker);
        // Both programs are one group; an empty group stands for "another group".
        const auto* hung_group = group_named(tracker, "hostile_window.exe");
        ASSERT_TRUE(hung_group);
        EXPECT_EQ(hung_group->windows.size(), 2u);
        const auto hung_id = hung_group->id;
        const auto elsewhere = GroupId::random();
        switch_to_group(tracker, desktop.activation, hung_id);
        switch_to_group(tracker, desktop.activation, elsewhere);
        switch_to_group(tracker, desktop.activation, hung_id);
        activate_window(desktop.activation, window);
        switch_next_group(tracker, desktop.activation);
        switch_to_group(tracker, desktop.activation, elsewhere);
      },
      [&] { hung.end(); });
  // The program that answers carried the last switch out: its window went down.
  bool minimised = false;
  for (int i = 0; i < 200 && !minimised; ++i, Sleep(50)) minimised = IsIconic(win32::to_hwnd(healthy)) != FALSE;
  EXPECT_TRUE(minimised);
}

// A window of this process whose thread stops taking messages: here even the
// title would be a sent message if it were read with GetWindowTextW.
TEST_F(Win32HostileDesktop, AStoppedThreadOfThisProcessHoldsUpNoCallAndGetsItsCommandsLater) {
  const win32::UniqueKernelHandle resume(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::promise<HWND> made;
  std::atomic<bool> minimised_once_awake{false};
  std::thread stopped([&] {
    const OwnWindow window(L"Tessaron stopped thread", 0, RGB(90, 20, 20));
    made.set_value(window.handle());
    WaitForSingleObject(resume.get(), INFINITE);  // takes no message meanwhile
    // Awake again: the commands sent meanwhile are carried out now.
    for (int i = 0; i < 100 && !IsIconic(window.handle()); ++i) {
      OwnWindow::pump_messages();
      Sleep(20);
    }
    minimised_once_awake = IsIconic(window.handle()) != FALSE;
  });
  const HWND window = made.get_future().get();
  const auto handle = handle_of(window);

  returns_within(
      60s,
      [&] {
        EXPECT_EQ(desktop.windows.title(handle, kTitleCapacity), u"Tessaron stopped thread");
        EXPECT_FALSE(desktop.windows.answers_messages(handle));
        EXPECT_EQ(capture_window(desktop.windows, desktop.capture, handle, kPictureWidth), std::nullopt);
        desktop.activation.show_window(handle, ShowCommand::Minimize);
        desktop.activation.set_foreground_window(handle);
      },
      [&] { SetEvent(resume.get()); });
  EXPECT_FALSE(IsIconic(window));
  SetEvent(resume.get());
  stopped.join();
  // The minimise waited for the thread and was not lost.
  EXPECT_TRUE(minimised_once_awake);
}

}  // namespace
}  // namespace tessaron

// The worker's waits on the real system: what ends them, and what they leave
// for the worker to take.
#include "platform/win32/worker_waker_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/win32/handles.h"
#include "wine/desktop/wine_apps.h"

namespace tessaron {
namespace {

using namespace std::chrono_literals;

TEST(Win32WorkerWaker, NothingArrivingTheWaitTimesOut) {
  Win32WorkerWaker waker;
  // Other programs' windows (Wine's own, as a fresh prefix starts up) may
  // come and go meanwhile, and the hook's messages about them end a wait too,
  // even those it then drops; once that settles, a wait with nothing
  // arriving times out instead of coming back at once for ever.
  Wake wake = Wake::Work;
  for (int attempt = 0; attempt < 100 && wake == Wake::Work; ++attempt) {
    (void)waker.take_window_events();
    wake = waker.wait(30ms);
  }
  EXPECT_EQ(wake, Wake::TimeUp);
  EXPECT_TRUE(waker.take_window_events().empty());
}

TEST(Win32WorkerWaker, ARingFromAnotherThreadEndsTheWaitAndIsTakenByIt) {
  Win32WorkerWaker waker;
  const auto ring = waker.ring_function();
  std::thread([ring] { ring(); }).join();
  EXPECT_EQ(waker.wait(60000ms), Wake::Work);
  // Taken: the next wait waits.
  EXPECT_EQ(waker.wait(30ms), Wake::TimeUp);
  // Rung during the wait.
  std::thread ringer([ring] {
    std::this_thread::sleep_for(50ms);
    ring();
  });
  EXPECT_EQ(waker.wait(60000ms), Wake::Work);
  ringer.join();
}

// A hotkey that arrives while the worker waits wakes it and stays queued for
// the hotkey host; other messages are dispatched and do not wake it again.
TEST(Win32WorkerWaker, AHotkeyWakesAndStaysInTheQueue) {
  Win32WorkerWaker waker;
  const DWORD thread = GetCurrentThreadId();
  std::thread([thread] { PostThreadMessageW(thread, WM_HOTKEY, 7, 0); }).join();
  EXPECT_EQ(waker.wait(60000ms), Wake::Work);
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_HOTKEY, WM_HOTKEY, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);

  PostThreadMessageW(thread, WM_APP + 5, 0, 0);
  EXPECT_EQ(waker.wait(30ms), Wake::TimeUp);
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_APP + 5, WM_APP + 5, PM_REMOVE));
}

// The show request is auto-reset: the wait it ends puts it back, so the
// worker's own check still sees it once.
TEST(Win32WorkerWaker, AShowRequestWakesAndIsLeftForItsCheck) {
  const win32::UniqueKernelHandle show(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  ASSERT_TRUE(show);
  Win32WorkerWaker waker(show.get());
  SetEvent(show.get());
  EXPECT_EQ(waker.wait(60000ms), Wake::Work);
  EXPECT_EQ(WaitForSingleObject(show.get(), 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(show.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

// Another program's new top-level window arrives as an event. (Wine reports
// only creation; Windows also the rest.)
TEST(Win32WorkerWaker, AnotherProgramsNewWindowIsReported) {
  Win32WorkerWaker waker;
  ASSERT_GT(waker.hooks(), 0u);
  const testing::StartedProgram notepad(L"notepad.exe");
  const HWND window = notepad.main_window();
  std::vector<DesktopEvent> events;
  for (int i = 0; i < 100 && std::ranges::find(events, DesktopEvent{DesktopEventKind::Created,
                                                                    win32::from_hwnd(window)}) == events.end();
       ++i) {
    (void)waker.wait(100ms);
    for (const auto& event : waker.take_window_events()) events.push_back(event);
  }
  EXPECT_NE(std::ranges::find(events, DesktopEvent{DesktopEventKind::Created, win32::from_hwnd(window)}), events.end());
  // Only top-level windows: notepad's edit control is not among them.
  const HWND edit = FindWindowExW(window, nullptr, L"Edit", nullptr);
  if (edit) {
    EXPECT_EQ(std::ranges::count_if(events, [&](const DesktopEvent& e) { return e.window == win32::from_hwnd(edit); }),
              0);
  }
}

}  // namespace
}  // namespace tessaron

#include "app/win32/background.h"

#include <windows.h>
// After windows.h.
#include <objbase.h>

#include <cstdlib>
#include <optional>

#include "app/win32/crash_test_waker.h"
#include "app/win32/thread_name.h"
#include "app/win32/tray.h"
#include "crash/win32/crash_handler.h"
#include "platform/win32/app_bar_win32.h"
#include "platform/win32/compositor_dwm.h"
#include "platform/win32/cursor_win32.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/hotkey_win32.h"
#include "platform/win32/keyboard_win32.h"
#include "platform/win32/worker_waker_win32.h"
#include "worker/worker.h"

namespace tessaron {
void run_background_worker_showing_on(WorkerLaunch launch, HANDLE show_request) {
  win32::name_this_thread(L"tessaron-background");
  crash::thread_started(crash::ThreadRole::Worker);
  // The shell's icon lookup (SHGetFileInfoW) wants COM on the calling thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

  Win32Desktop desktop;
  DwmCompositor compositor;
  Win32HotkeyHost hotkeys;
  Win32KeyboardLayouts keyboard;
  Win32CursorSource cursor;
  SteadyWorkerClock clock;
  Win32WorkerWaker waker(show_request);
  WorkerServices services{desktop.platform(), hotkeys, compositor, cursor, clock};
  services.waker = &waker;
  // Only the tests crash the worker on purpose.
  std::optional<CrashTestWaker> crashing;
  if (const auto test = crash::installed_crash_test();
      test && crash::crashing_thread(test->kind) == crash::ThreadRole::Worker) {
    services.waker = &crashing.emplace(waker, *test);
  }
  services.keyboard = &keyboard;
  // The shelf's strip of the screen goes back to maximised windows with the
  // program; the shell needs only the bar's handle, from any thread.
  const auto give_back_edge = [shared = launch.shared] {
    if (const auto shelf = shared->shelf_window.load().value_or(std::nullopt)) Win32AppBarHost{}.remove(*shelf);
  };
  // The worker has added the hotkeys' problems by the time it starts the tray.
  services.start_tray = [shared = launch.shared, give_back_edge]() -> std::optional<TrayLink> {
    auto [balloons, balloon_inbox] = make_channel<TrayBalloon>();
    auto [session_saved, saved_inbox] = make_channel<SessionSaved>();
    // The end of the session: the worker saves the groups, then the shelf's
    // strip goes back (on the tray's thread), then the tray's icon goes.
    SessionEnd session_end{.saved = std::move(saved_inbox), .last_steps = give_back_edge};
    auto commands = start_tray(
        shared->problems.load().value_or(std::vector<FileProblem>{}), [shared] { return shared->shelf_shown.load(); },
        std::move(balloon_inbox), std::move(session_end));
    if (!commands) return std::nullopt;
    return TrayLink{std::move(*commands), std::move(balloons), std::move(session_saved)};
  };
  // Quit has saved the groups by now; the tray's icon and the shelf's strip
  // of the screen go before the process.
  services.exit_process = [give_back_edge](int code) {
    give_back_edge();
    end_tray();
    std::_Exit(code);
  };
  run_worker(std::move(launch), std::move(services));

  if (SUCCEEDED(com)) CoUninitialize();
}

void run_background_worker(WorkerLaunch launch) { run_background_worker_showing_on(std::move(launch), nullptr); }

}  // namespace tessaron

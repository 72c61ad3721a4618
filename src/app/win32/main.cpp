#include <windows.h>
// After windows.h.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/startup.h"
#include "app/win32/background.h"
#include "app/win32/shelf_runner.h"
#include "app/win32/single_instance.h"
#include "config/app_config.h"
#include "crash/win32/crash_handler.h"
#include "platform/win32/desktop_win32.h"
#include "settings/build_info.h"

// A GUI-subsystem program: no console window, no command-line arguments used.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // One program per folder: a second start has the running shelf shown and
  // leaves before it touches any file.
  const auto instance = tessaron::win32::acquire_single_instance(tessaron::program_dir());
  if (!instance) return 0;

  // From here on a crash leaves a report beside the log. The crash test is
  // the tests' alone; read once, here.
  const char* crash_test = std::getenv(tessaron::crash::kCrashTestVariable.data());
  tessaron::crash::install_crash_handler({
      .directory = tessaron::program_dir(),
      .version = tessaron::settings::program_version(),
      .test = crash_test != nullptr ? tessaron::crash::parse_crash_test(crash_test) : std::nullopt,
  });
  tessaron::crash::thread_started(tessaron::crash::ThreadRole::Shelf);

  // Lines on standard error end with a single line feed, as on every other platform.
  // Started without standard handles (the usual case for a GUI program) there is
  // no stream to change, and _setmode must not see an invalid descriptor.
  const HANDLE standard_error = GetStdHandle(STD_ERROR_HANDLE);
  if (standard_error != nullptr && standard_error != INVALID_HANDLE_VALUE && _fileno(stderr) >= 0) {
    _setmode(_fileno(stderr), _O_BINARY);
  }

  tessaron::Win32MonitorSystem monitors;
  tessaron::StartupServices services{
      monitors,
      [show_event = instance->show_event()](tessaron::WorkerLaunch launch) {
        tessaron::run_background_worker_showing_on(std::move(launch), show_event);
      },
      tessaron::run_shelf,
  };
  services.show_requested = instance->show_requests();
  services.register_restart = tessaron::crash::register_restart_after_crash;
  const int code = tessaron::run_tessaron(services);

  // The worker thread is still running: end the process without tearing down
  // what it uses (every log line is already on disk).
  std::fflush(nullptr);
  std::_Exit(code);
}

// tessaron-probe.exe: a console program over the real desktop.
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/win32/background.h"
#include "core/log.h"
#include "core/os.h"
#include "platform/desktop_text.h"
#include "platform/win32/app_bar_win32.h"
#include "platform/win32/compositor_dwm.h"
#include "platform/win32/cursor_win32.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/hotkey_win32.h"
#include "platform/win32/keyboard_win32.h"
#include "probe/probe.h"
#include "probe/profile.h"
#include "probe/selftest.h"
#include "probe/win32/process_resources.h"
#include "probe/win32/selftest_bench_win32.h"
#include "probe/win32/stand_in_shelf.h"

namespace {

// The real worker on this thread with every step timed, its thumbnails aimed
// at a hidden window of ours; the log goes where the program's would.
int run_profile_command(const std::filesystem::path& directory, const tessaron::ProbeSettings& settings,
                        const tessaron::ProfileOptions& options) {
  tessaron::log::init(directory / tessaron::log::kLogFileName);
  // STATIC is a class the system provides, so nothing has to be registered. Without WS_VISIBLE the
  // 200 by 1080 popup stays hidden.
  const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"Tessaron Profile", WS_POPUP, 0, 0, 200, 1080,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  std::optional<tessaron::WindowHandle> shelf;
  // If the window could not be made, `shelf` stays empty and the profile runs all the same.
  if (window) shelf = static_cast<tessaron::WindowHandle>(reinterpret_cast<INT_PTR>(window));
  tessaron::Win32Desktop desktop;
  tessaron::DwmCompositor compositor;
  tessaron::Win32HotkeyHost hotkeys;
  tessaron::Win32CursorSource cursor;
  tessaron::SteadyWorkerClock clock;
  tessaron::StepTimes times;
  FILETIME created{}, exited{}, kernel_before{}, user_before{}, kernel_after{}, user_after{};
  // The two readings enclose run_profile alone, so neither the set-up above nor the printing below
  // is counted. The creation and exit times are filled in only because the call demands them.
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel_before, &user_before);
  const auto run =
      tessaron::run_profile(tessaron::WorkerServices{desktop.platform(), hotkeys, compositor, cursor, clock}, settings,
                            shelf, options, times);
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel_after, &user_after);
  // A FILETIME is a 64-bit count of 100 ns units in two halves: high 1 and low 5 make 4294967301.
  // Widening before the shift keeps the high half from being lost.
  const auto ticks = [](FILETIME t) { return (std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
  const std::uint64_t cpu_100ns = ticks(kernel_after) - ticks(kernel_before) + ticks(user_after) - ticks(user_before);
  tessaron::print_profile(run, times, std::cout);
  // The system's own count, for comparing with the sum of the steps.
  const double wall_s = std::chrono::duration<double>(run.wall).count();
  // One second of CPU time is 1e7 units, so dividing by 1e5 and then by the seconds of wall time
  // gives percent of one core: 2500000 units over 10 s are 25 / 10 = 2.5. Several busy threads can
  // take it past 100, and a run of no length prints 0.
  std::cout << "process_cpu_percent\t" << (wall_s > 0 ? static_cast<double>(cpu_100ns) / 1e5 / wall_s : 0.0) << '\n';
  std::cout.flush();
  // The window goes last, because the run was given its handle.
  if (window) DestroyWindow(window);
  return 0;
}

}  // namespace

// Picks the command from the arguments and returns its exit code. The order matters: `worker` and
// `resources` are tried before the program's directory is worked out, `check` before the settings
// are loaded, and `profile` before the desktop below, as it makes its own. Whatever matches none
// of them, an empty command line included, goes to run_probe.
int wmain(int argc, wchar_t** argv) {
  // Titles are printed as UTF-8.
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> arguments;
  // Starts at 1 to leave out the program's own name.
  for (int i = 1; i < argc; ++i) {
    const std::wstring_view wide(argv[i]);
    // wchar_t is 16 bits wide on Windows, so copying element by element keeps the UTF-16 units as
    // they are, surrogate pairs included.
    arguments.push_back(tessaron::utf8_from_utf16(std::u16string(wide.begin(), wide.end())));
  }
  // `worker` runs the program's own start-up with a stand-in shelf.
  if (const auto worker = tessaron::parse_worker_arguments(arguments)) {
    tessaron::Win32MonitorSystem monitors;
    // The start-up gets the real monitors and the real worker; only the shelf is replaced, by a
    // callback that holds its own copy of `seconds`.
    tessaron::StartupServices services{
        monitors, tessaron::run_background_worker,
        [seconds = worker->seconds](tessaron::shelf::ShelfParams params, std::shared_ptr<tessaron::DragState> drag) {
          return tessaron::run_stand_in_shelf(std::move(params), std::move(drag), seconds, std::cout);
        }};
    const int code = tessaron::run_tessaron(services);
    // std::_Exit runs no destructors and need not flush streams, so what has been printed must go
    // out here.
    std::cout.flush();
    // The worker thread still runs: end without tearing down what it uses.
    std::_Exit(code);
  }

  if (tessaron::is_resources_command(arguments)) {
    const int code = tessaron::run_resources_command(arguments, tessaron::read_process_resources, std::cout, std::cerr);
    std::cout.flush();
    return code;
  }

  const auto exe = tessaron::executable_path();
  // Without a known path to the executable, the current directory takes its place.
  const std::filesystem::path directory = exe && exe->has_parent_path() ? exe->parent_path() : ".";
  if (arguments.size() == 1 && arguments[0] == "check") {
    const int code = tessaron::check_files(directory, std::cout);
    std::cout.flush();
    return code;
  }
  const auto settings = tessaron::load_probe_settings(directory, std::cerr);
  if (const auto profile = tessaron::parse_profile_arguments(arguments)) {
    return run_profile_command(directory, settings, *profile);
  }
  tessaron::Win32Desktop desktop;
  if (arguments.size() == 1 && arguments[0] == "selftest") {
    tessaron::Win32SelfTestBench bench;
    tessaron::DwmCompositor compositor;
    tessaron::Win32HotkeyHost hotkeys;
    tessaron::Win32AppBarHost app_bars;
    tessaron::Win32KeyboardLayouts keyboard;
    tessaron::SelfTestServices services{bench, desktop.platform(), compositor, hotkeys, app_bars, keyboard};
    const int code = tessaron::run_selftest_command(services, settings.config.hotkeys, std::cout);
    std::cout.flush();
    return code;
  }
  const int code = tessaron::run_probe(arguments, desktop.platform(), settings, std::cout, std::cerr);
  std::cout.flush();
  return code;
}

// tessaron-probe.exe: a console program over the real desktop.
#include <windows.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/win32/background.h"
#include "core/os.h"
#include "platform/desktop_text.h"
#include "platform/win32/desktop_win32.h"
#include "probe/probe.h"
#include "probe/win32/stand_in_shelf.h"

int wmain(int argc, wchar_t** argv) {
  // Titles are printed as UTF-8.
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    const std::wstring_view wide(argv[i]);
    arguments.push_back(tessaron::utf8_from_utf16(std::u16string(wide.begin(), wide.end())));
  }
  // `worker` runs the program's own start-up with a stand-in shelf.
  if (const auto worker = tessaron::parse_worker_arguments(arguments)) {
    tessaron::Win32MonitorSystem monitors;
    tessaron::StartupServices services{monitors, tessaron::run_background_worker,
                                       [seconds = worker->seconds](tessaron::ShelfLaunch launch) {
                                         return tessaron::run_stand_in_shelf(std::move(launch), seconds, std::cout);
                                       }};
    const int code = tessaron::run_tessaron(services);
    std::cout.flush();
    // The worker thread still runs: end without tearing down what it uses.
    std::_Exit(code);
  }

  const auto exe = tessaron::executable_path();
  const std::filesystem::path directory = exe && exe->has_parent_path() ? exe->parent_path() : ".";
  if (arguments.size() == 1 && arguments[0] == "check") {
    const int code = tessaron::check_files(directory, std::cout);
    std::cout.flush();
    return code;
  }
  const auto settings = tessaron::load_probe_settings(directory, std::cerr);
  tessaron::Win32Desktop desktop;
  const int code = tessaron::run_probe(arguments, desktop.platform(), settings, std::cout, std::cerr);
  std::cout.flush();
  return code;
}

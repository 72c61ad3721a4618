#pragma once
// The crash handler. On an unhandled structured exception, on a fault in the
// program's own code that a handler further up might swallow (the system's
// dispatch of timer messages does), on std::terminate, and on an exception
// the shelf's loop caught, it writes beside the log a text report,
// crash-YYYYMMDD-HHMMSS.txt, and (but for the caught exception) a minidump of
// the same name, .dmp; ends the log with a line naming the report; and then
// hands the crash on to the system, so that Windows Error Reporting sees it
// and may start the program again.
//
// A crashed process may have a broken heap, a lock its crashed thread holds
// and no stack to spare: the handler writes from memory it set aside at
// install, takes no lock, and leaves the work to a thread of its own that
// waits for this moment from the start.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "crash/crash_test.h"
#include "crash/report.h"

namespace tessaron::crash {

struct HandlerSettings {
  // Where the log is and the reports go.
  std::filesystem::path directory;
  // The program's version and build stamp.
  std::string version;
  // A crash on purpose, for the tests.
  std::optional<CrashTest> test{};
};

// Once, first thing on the main thread. A second call changes nothing.
void install_crash_handler(const HandlerSettings& settings);

// Each of the program's threads calls this as it starts (the main thread for
// the shelf), so that a report names it. It also arms the crash test on the
// shelf's and the tray's thread, a timer their message loops run.
void thread_started(ThreadRole role);

// The crash test the handler was installed with, for the worker's loop.
std::optional<CrashTest> installed_crash_test();

// The shelf's loop caught a C++ exception, which ends the program: writes the
// text report (its stack is gone; the report shows where it was thrown).
void report_caught_exception(std::string_view what);

// Asks the system to start the program again after a crash (after one that
// came once it had run for a minute; Windows' rule against a crash loop).
Status register_restart_after_crash();

// The crash test's two failures, functions of their own so that a report's
// first frame names them.
void fault_on_purpose();
[[noreturn]] void throw_on_purpose();

}  // namespace tessaron::crash

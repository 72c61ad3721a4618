#pragma once
// The text of a crash report: what failed, on which thread, where (as module
// plus offset, which tools/symbolize-crash.sh turns into function names with
// the release's debug files), the build, and the end of the log.
//
// Everything here writes into a BoundedText and allocates nothing, since the
// handler calls it in a process that has just crashed.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "crash/bounded_text.h"

namespace tessaron::crash {

// The program's threads, as the report names them.
enum class ThreadRole : std::uint8_t {
  Shelf,     // the main thread, which runs the shelf's and the settings window's loop
  Worker,    // "tessaron-background"
  Tray,      // "tessaron-tray"
  Reporter,  // the crash handler's own, which writes the files
  Other,     // any thread the program did not start itself (the system's, a shell extension's)
};

std::string_view thread_description(ThreadRole role);

// A calendar moment: local time for the report and its file name, UTC for the log's lines.
struct CalendarTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint32_t microsecond = 0;
};

// A code address as the module it lies in and the offset from the module's
// start; without a module, the address itself is the offset.
struct Frame {
  std::string_view module;
  std::uint64_t offset = 0;
};

// "tessaron.exe+0x1902", or "0x7ffe0012a0b0" without a module.
void append_frame(BoundedText& out, const Frame& frame);

// A structured exception: its code and the parameters the system gave with it
// (for an access violation: read, write or execute, and the address).
struct Fault {
  std::uint32_t code = 0;
  std::span<const std::uint64_t> parameters;
};

// std::terminate; `type` and `what` describe the exception in flight, if any.
struct Terminate {
  std::string_view type;
  std::string_view what;
};

// A C++ exception the shelf's window loop caught: the program ends, but not by a crash.
struct Caught {
  std::string_view what;
};

using CrashCause = std::variant<Fault, Terminate, Caught>;

// "EXCEPTION_ACCESS_VIOLATION" for 0xc0000005; "an unknown exception" for a code not in the table.
std::string_view exception_name(std::uint32_t code);

// The faults the program's own code never expects and never handles: in its
// code they are a crash, whatever handler lies further up the stack.
bool ends_the_program(std::uint32_t code);

// What failed, on one line: "0xc0000005 EXCEPTION_ACCESS_VIOLATION, writing to 0x0".
void append_cause(BoundedText& out, const CrashCause& cause);

struct CrashFacts {
  CrashCause cause{};
  ThreadRole thread = ThreadRole::Other;
  std::uint32_t thread_id = 0;
  // The faulting instruction; none for a C++ exception, whose stacks say where it was thrown.
  std::optional<Frame> address{};
  // The failing thread's stack, innermost first.
  std::span<const Frame> stack{};
  // Where the thread's last C++ exception was thrown, when one was: for a
  // caught exception or std::terminate, the stack that matters.
  std::span<const Frame> thrown{};
  // The program's version and build stamp, "Tessaron 0.1.0 (abc1234, 2026-12-16)".
  std::string_view version{};
  // Local time.
  CalendarTime time{};
  std::string_view log_name{};
  // The log's last lines, whole, as they are in the file.
  std::string_view log_lines{};
};

void write_report(BoundedText& out, const CrashFacts& facts);

}  // namespace tessaron::crash

/*
 * Turns the facts of a crash into the report's text. write_report lays out the sections in order
 * and leaves the cause, frames and stacks to the append functions, which all write to the same
 * BoundedText. Names and descriptions are views of string literals, so looking them up allocates
 * nothing. ends_the_program stands apart: it writes nothing, but tells the exception handler which
 * codes count as a crash.
 */
#include "crash/report.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/overloaded.h"

namespace tessaron::crash {
namespace {

constexpr std::array<std::pair<std::uint32_t, std::string_view>, 25> kExceptionNames{{
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003, "EXCEPTION_BREAKPOINT"},
    {0x80000004, "EXCEPTION_SINGLE_STEP"},
    {0xc0000005, "EXCEPTION_ACCESS_VIOLATION"},
    {0xc0000006, "EXCEPTION_IN_PAGE_ERROR"},
    {0xc000001d, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xc0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xc0000026, "EXCEPTION_INVALID_DISPOSITION"},
    {0xc000008c, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xc000008d, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xc000008e, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xc000008f, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xc0000090, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xc0000091, "EXCEPTION_FLT_OVERFLOW"},
    {0xc0000092, "EXCEPTION_FLT_STACK_CHECK"},
    {0xc0000093, "EXCEPTION_FLT_UNDERFLOW"},
    {0xc0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xc0000095, "EXCEPTION_INT_OVERFLOW"},
    {0xc0000096, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xc00000fd, "EXCEPTION_STACK_OVERFLOW"},
    {0xc0000374, "STATUS_HEAP_CORRUPTION"},
    {0xc0000409, "STATUS_STACK_BUFFER_OVERRUN"},
    {0xc0000602, "STATUS_FAIL_FAST_EXCEPTION"},
    // What GCC's and Microsoft's C++ runtimes raise for a throw.
    {0x20474343, "C++ exception (GCC)"},
    {0xe06d7363, "C++ exception (Microsoft)"},
}};

constexpr std::uint32_t kAccessViolation = 0xc0000005;
constexpr std::uint32_t kInPageError = 0xc0000006;

// Narrower than the table of names: C++ throws, single steps and floating-point exceptions have a
// name there but do not count here. on_exception ends the process for these codes when they arise
// in the program's own image, so a code added here no longer reaches any handler further up the
// stack.
constexpr std::array<std::uint32_t, 12> kProgramFaults{
    0x80000002,  // EXCEPTION_DATATYPE_MISALIGNMENT
    0x80000003,  // EXCEPTION_BREAKPOINT
    kAccessViolation, kInPageError,
    0xc000001d,  // EXCEPTION_ILLEGAL_INSTRUCTION
    0xc0000025,  // EXCEPTION_NONCONTINUABLE_EXCEPTION
    0xc000008c,  // EXCEPTION_ARRAY_BOUNDS_EXCEEDED
    0xc0000094,  // EXCEPTION_INT_DIVIDE_BY_ZERO
    0xc0000095,  // EXCEPTION_INT_OVERFLOW
    0xc0000096,  // EXCEPTION_PRIV_INSTRUCTION
    0xc00000fd,  // EXCEPTION_STACK_OVERFLOW
    0xc0000374,  // STATUS_HEAP_CORRUPTION
};

// For an access violation or an in-page error, the system says what the
// instruction tried: 0 read, 1 write, 8 execute (data execution prevention).
void append_access(BoundedText& out, const Fault& fault) {
  // With fewer than two parameters the cause stays without an access, as both are read below.
  if ((fault.code != kAccessViolation && fault.code != kInPageError) || fault.parameters.size() < 2) return;
  switch (fault.parameters[0]) {
    case 0: out.text(", reading from "); break;
    case 1: out.text(", writing to "); break;
    case 8: out.text(", executing at "); break;
    default: out.text(", at "); break;
  }
  // The address the instruction tried to reach; where the instruction itself lies is on the
  // report's "Address:" line.
  out.hex(fault.parameters[1]);
}

void append_stack(BoundedText& out, std::span<const Frame> frames) {
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Three spaces after one digit and two after two keep the frames of "#9" and "#10" in the same
    // column.
    out.text("  #").decimal(i).text(i < 10 ? "   " : "  ");
    append_frame(out, frames[i]);
    out.character('\n');
  }
}

// Fixed widths, as in "2026-03-05 07:04:09"; the microseconds are left out.
void append_time(BoundedText& out, const CalendarTime& time) {
  out.decimal(time.year, 4).character('-').decimal(time.month, 2).character('-').decimal(time.day, 2);
  out.character(' ').decimal(time.hour, 2).character(':').decimal(time.minute, 2).character(':');
  out.decimal(time.second, 2);
}

}  // namespace

std::string_view thread_description(ThreadRole role) {
  switch (role) {
    case ThreadRole::Shelf: return "the main thread, the shelf's";
    case ThreadRole::Worker: return "tessaron-background, the worker's";
    case ThreadRole::Tray: return "tessaron-tray, the tray's";
    case ThreadRole::Reporter: return "the crash handler's own";
    case ThreadRole::Other: return "not one of the program's own threads";
  }
  return "?";
}

void append_frame(BoundedText& out, const Frame& frame) {
  // An address in no known module is printed whole, with no "+" before it.
  if (frame.module.empty()) {
    out.hex(frame.offset);
  } else {
    out.text(frame.module).character('+').hex(frame.offset);
  }
}

std::string_view exception_name(std::uint32_t code) {
  for (const auto& [known, name] : kExceptionNames) {
    if (known == code) return name;
  }
  // The code itself is not lost: append_cause prints it before the name.
  return "an unknown exception";
}

bool ends_the_program(std::uint32_t code) {
  return std::find(kProgramFaults.begin(), kProgramFaults.end(), code) != kProgramFaults.end();
}

void append_cause(BoundedText& out, const CrashCause& cause) {
  // std::visit needs a case for each alternative, so a new kind of CrashCause does not compile
  // until it is described here.
  std::visit(Overloaded{
                 [&](const Fault& fault) {
                   // Padded to eight digits, so that codes have the same width. The "0x" is not
                   // counted among them.
                   out.hex(fault.code, 8).character(' ').text(exception_name(fault.code));
                   append_access(out, fault);
                 },
                 [&](const Terminate& terminate) {
                   out.text("std::terminate");
                   // An empty type is taken to mean that no exception was in flight, and `what` is
                   // then not looked at.
                   if (terminate.type.empty()) {
                     out.text(", with no exception in flight");
                     return;
                   }
                   out.text(": an exception of type ").text(terminate.type).text(" left the thread");
                   // A thrown value that is no std::exception has a type but no text; the line
                   // then ends without a colon.
                   if (!terminate.what.empty()) out.text(": ").text(terminate.what);
                 },
                 [&](const Caught& caught) {
                   out.text("a C++ exception, caught by the shelf's window loop, which ended the program: ");
                   out.text(caught.what);
                 },
             },
             cause);
}

// The order matters when the buffer runs short: what comes last is cut first, so the log's lines
// are lost before the stacks, and the stacks before the cause. Labels are padded to twelve
// characters to align the values.
void write_report(BoundedText& out, const CrashFacts& facts) {
  out.text("Tessaron crash report\n\n");
  out.text("Time:       ");
  append_time(out, facts.time);
  out.text(" (local time)\n");
  out.text("Version:    ").text(facts.version).character('\n');
  out.text("Exception:  ");
  append_cause(out, facts.cause);
  out.character('\n');
  out.text("Thread:     ").text(thread_description(facts.thread)).text(" (id ").decimal(facts.thread_id).text(")\n");
  if (facts.address) {
    out.text("Address:    ");
    append_frame(out, *facts.address);
    out.character('\n');
  }
  // This heading is written even when no frame was found, unlike the one for the throw below,
  // which appears only with frames to show.
  out.text("\nStack, innermost first:\n");
  append_stack(out, facts.stack);
  if (!facts.thrown.empty()) {
    out.text("\nWhere the thread's last C++ exception was thrown, innermost first:\n");
    append_stack(out, facts.thrown);
  }
  out.text("\nThe last lines of ").text(facts.log_name).text(":\n");
  out.text(facts.log_lines);
  // The emptiness test must come first, since back() on an empty view is undefined. A line feed is
  // added only where the log's last line lacks one.
  if (!facts.log_lines.empty() && facts.log_lines.back() != '\n') out.character('\n');
}

}  // namespace tessaron::crash

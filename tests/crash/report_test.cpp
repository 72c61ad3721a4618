// The text of a crash report: what a person finds beside the log and sends.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "crash/report.h"

namespace tessaron::crash {
namespace {

// Returns the one-line description of a cause as a string of its own, since the view would dangle
// once the local buffer is gone.
std::string cause_text(const CrashCause& cause) {
  std::array<char, 512> buffer{};
  BoundedText text(buffer);
  append_cause(text, cause);
  return std::string(text.view());
}

TEST(CrashReport, TheWholeReportOfAnAccessViolationInTheWorker) {
  // For an access violation the first parameter is the kind of access, 1 for a write, and the
  // second the address, here null.
  const std::uint64_t parameters[] = {1, 0};
  // The frame without a module is printed as a bare address. Eleven frames bring in a two-digit
  // number, which must not shift the column after it.
  const Frame stack[] = {
      {"tessaron.exe", 0x1ddb2}, {"tessaron.exe", 0x364b}, {"msvcrt.dll", 0x55d0e}, {"", 0x7ffe0012a0b0},
      {"KERNEL32.dll", 0x27e49}, {"ntdll.dll", 0x5dca8},   {"tessaron.exe", 1},     {"tessaron.exe", 2},
      {"tessaron.exe", 3},       {"tessaron.exe", 4},      {"tessaron.exe", 5},
  };
  // The time is shown to the second, so the 123456 microseconds are dropped. The last log line has
  // no line feed, and the report adds one.
  const CrashFacts facts{
      .cause = Fault{0xc0000005, parameters},
      .thread = ThreadRole::Worker,
      .thread_id = 292,
      .address = stack[0],
      .stack = stack,
      .version = "Tessaron 0.1.0 (72a74dd, 2026-12-18)",
      .time = {2026, 12, 18, 9, 5, 7, 123456},
      .log_name = "tessaron.log",
      .log_lines =
          "2026-12-18T09:05:06.000001Z  INFO tessaron: Tessaron starting\n"
          "2026-12-18T09:05:07.000002Z  INFO tessaron: Hotkeys registered registered=0",
  };
  std::array<char, 4096> buffer{};
  BoundedText text(buffer);
  write_report(text, facts);

  // Compared as a whole, so the order of the sections, the blank lines and the padding of the
  // labels are fixed too. A change to the report's wording has to be made here as well.
  EXPECT_EQ(text.view(),
            "Tessaron crash report\n"
            "\n"
            "Time:       2026-12-18 09:05:07 (local time)\n"
            "Version:    Tessaron 0.1.0 (72a74dd, 2026-12-18)\n"
            "Exception:  0xc0000005 EXCEPTION_ACCESS_VIOLATION, writing to 0x0\n"
            "Thread:     tessaron-background, the worker's (id 292)\n"
            "Address:    tessaron.exe+0x1ddb2\n"
            "\n"
            "Stack, innermost first:\n"
            "  #0   tessaron.exe+0x1ddb2\n"
            "  #1   tessaron.exe+0x364b\n"
            "  #2   msvcrt.dll+0x55d0e\n"
            "  #3   0x7ffe0012a0b0\n"
            "  #4   KERNEL32.dll+0x27e49\n"
            "  #5   ntdll.dll+0x5dca8\n"
            "  #6   tessaron.exe+0x1\n"
            "  #7   tessaron.exe+0x2\n"
            "  #8   tessaron.exe+0x3\n"
            "  #9   tessaron.exe+0x4\n"
            "  #10  tessaron.exe+0x5\n"
            "\n"
            "The last lines of tessaron.log:\n"
            "2026-12-18T09:05:06.000001Z  INFO tessaron: Tessaron starting\n"
            "2026-12-18T09:05:07.000002Z  INFO tessaron: Hotkeys registered registered=0\n");
  // Reaching the end of the buffer would set this, so the report is known to have fitted.
  EXPECT_FALSE(text.cut());
}

TEST(CrashReport, AnExceptionCaughtByTheShelfShowsWhereItWasThrown) {
  const Frame stack[] = {{"tessaron.exe", 0x500}, {"USER32.dll", 0x600}};
  const Frame thrown[] = {{"KERNELBASE.dll", 0x13d7e}, {"tessaron.exe", 0x2a0}};
  // No address, time or log lines are set. The thrown stack is given beside the ordinary one and
  // gets a section of its own.
  const CrashFacts facts{
      .cause = Caught{"vector::_M_range_check"},
      .thread = ThreadRole::Shelf,
      .thread_id = 36,
      .stack = stack,
      .thrown = thrown,
      .version = "Tessaron 0.1.0",
      .log_name = "tessaron.log",
  };
  std::array<char, 4096> buffer{};
  BoundedText text(buffer);
  write_report(text, facts);
  const std::string report(text.view());

  // This passage and the next overlap at the stack's heading, so together they pin the text from
  // the exception down to the log's heading. The time above them was not set and is not compared.
  EXPECT_NE(report.find("Exception:  a C++ exception, caught by the shelf's window loop, which ended the program: "
                        "vector::_M_range_check\n"
                        "Thread:     the main thread, the shelf's (id 36)\n"
                        "\n"
                        "Stack, innermost first:\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Stack, innermost first:\n"
                        "  #0   tessaron.exe+0x500\n"
                        "  #1   USER32.dll+0x600\n"
                        "\n"
                        "Where the thread's last C++ exception was thrown, innermost first:\n"
                        "  #0   KERNELBASE.dll+0x13d7e\n"
                        "  #1   tessaron.exe+0x2a0\n"
                        "\n"
                        "The last lines of tessaron.log:\n"),
            std::string::npos)
      << report;
  // A C++ exception has no faulting instruction: its stacks say where.
  EXPECT_EQ(report.find("Address:"), std::string::npos) << report;
  // No log: the heading ends the report.
  EXPECT_TRUE(report.ends_with("The last lines of tessaron.log:\n")) << report;
}

TEST(CrashReport, WhatFailedOnOneLine) {
  // The first parameter is 0 for a read, 1 for a write and 8 for an execution; the second is the
  // address.
  const std::uint64_t read_from[] = {0, 0x10};
  const std::uint64_t written_to[] = {1, 0xdeadbeef};
  const std::uint64_t executed_at[] = {8, 0x7ff600001000};
  // A kind with no word of its own still shows the address, as "at 0x20".
  const std::uint64_t unknown_access[] = {3, 0x20};
  // An in-page error carries a third parameter, which the line leaves out.
  const std::uint64_t in_page[] = {0, 0x4000, 0xc000009c};
  // A kind without an address: the line stops after the exception's name and must not read past
  // the one parameter.
  const std::uint64_t too_few[] = {1};
  struct Case {
    // Holds one of three causes: a fault with its code and parameters, a terminate, or an
    // exception caught by the shelf's loop.
    CrashCause cause;
    std::string expected;
  };
  // Codes are padded to eight digits, so 0x1234 prints as 0x00001234, and an unknown one is still
  // shown. For a terminate, an empty message drops the last colon, and an empty type means that no
  // exception was in flight. Type names appear as the runtime mangles them: "i" is int.
  const Case cases[] = {
      {Fault{0xc0000005, read_from}, "0xc0000005 EXCEPTION_ACCESS_VIOLATION, reading from 0x10"},
      {Fault{0xc0000005, written_to}, "0xc0000005 EXCEPTION_ACCESS_VIOLATION, writing to 0xdeadbeef"},
      {Fault{0xc0000005, executed_at}, "0xc0000005 EXCEPTION_ACCESS_VIOLATION, executing at 0x7ff600001000"},
      {Fault{0xc0000005, unknown_access}, "0xc0000005 EXCEPTION_ACCESS_VIOLATION, at 0x20"},
      {Fault{0xc0000006, in_page}, "0xc0000006 EXCEPTION_IN_PAGE_ERROR, reading from 0x4000"},
      {Fault{0xc0000005, too_few}, "0xc0000005 EXCEPTION_ACCESS_VIOLATION"},
      {Fault{0xc00000fd, {}}, "0xc00000fd EXCEPTION_STACK_OVERFLOW"},
      // The parameters of other exceptions mean other things: not shown as an access.
      {Fault{0xc0000094, written_to}, "0xc0000094 EXCEPTION_INT_DIVIDE_BY_ZERO"},
      {Fault{0x80000003, {}}, "0x80000003 EXCEPTION_BREAKPOINT"},
      {Fault{0x00001234, {}}, "0x00001234 an unknown exception"},
      {Terminate{"St13runtime_error", "boom"},
       "std::terminate: an exception of type St13runtime_error left the thread: boom"},
      {Terminate{"i", ""}, "std::terminate: an exception of type i left the thread"},
      {Terminate{}, "std::terminate, with no exception in flight"},
      {Caught{"bad"}, "a C++ exception, caught by the shelf's window loop, which ended the program: bad"},
  };
  for (const auto& c : cases) EXPECT_EQ(cause_text(c.cause), c.expected);
}

// The decision rests on the code alone. A C++ throw has to be false, or an exception that the
// program would have caught and survived would end it.
TEST(CrashReport, OnlyFaultsTheProgramNeverHandlesEndItFromItsOwnCode) {
  struct Case {
    std::uint32_t code;
    bool ends;
  };
  const Case cases[] = {
      {0xc0000005, true},                        // access violation
      {0xc000001d, true},                        // illegal instruction, as __builtin_trap makes
      {0xc0000094, true},                        // integer division by zero
      {0xc00000fd, true},                        // stack overflow
      {0x80000003, true},                        // a breakpoint with no debugger attached
      {0x20474343, false},                       // a C++ throw: someone may catch it
      {0xe06d7363, false}, {0x40010006, false},  // OutputDebugString
      {0x406d1388, false},                       // a thread's name for a debugger
      {0xc000008f, false},                       // inexact floating-point result: masked, never raised by us
  };
  // Hexadecimal, so that a failure shows the code as the table writes it.
  for (const auto& c : cases) EXPECT_EQ(ends_the_program(c.code), c.ends) << std::hex << c.code;
}

// These texts fill the report's "Thread:" line, where the id follows in brackets. A thread outside
// the three known roles still gets a description.
TEST(CrashReport, EveryThreadIsNamedAsThePersonKnowsIt) {
  EXPECT_EQ(thread_description(ThreadRole::Shelf), "the main thread, the shelf's");
  EXPECT_EQ(thread_description(ThreadRole::Worker), "tessaron-background, the worker's");
  EXPECT_EQ(thread_description(ThreadRole::Tray), "tessaron-tray, the tray's");
  EXPECT_EQ(thread_description(ThreadRole::Other), "not one of the program's own threads");
}

TEST(CrashReport, AReportTooLongForItsBufferIsCutWithinIt) {
  // A frame line takes about 31 bytes, so 64 of them need nearly 2000, far more than the 512 given
  // to the writer.
  std::vector<Frame> stack(64, Frame{"tessaron.exe", 0xffffffff});
  const CrashFacts facts{
      .cause = Terminate{"St13runtime_error", std::string_view("x")},
      .stack = stack,
      .version = "Tessaron 0.1.0",
      .log_name = "tessaron.log",
      .log_lines = "a line\n",
  };
  std::array<char, 1024> memory{};
  memory.fill('#');
  // The writer gets the first half of the memory. The '#' bytes in the second half would show a
  // write past its end.
  BoundedText text(std::span<char>(memory.data(), 512));
  write_report(text, facts);
  EXPECT_TRUE(text.cut());
  // A cut report uses its buffer to the last byte and keeps its beginning, so what is lost is the
  // end: the deeper frames and the log.
  EXPECT_EQ(text.view().size(), 512u);
  EXPECT_TRUE(text.view().starts_with("Tessaron crash report\n"));
  EXPECT_EQ(std::string(memory.data() + 512, 512), std::string(512, '#'));
}

}  // namespace
}  // namespace tessaron::crash

#pragma once
// The memory the crash handler sets aside at install: the program's
// particulars, its threads, the crash as the crashed thread hands it over,
// and the reporter's working space. Nothing in it is allocated after install.

#include <windows.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "crash/crash_test.h"
#include "crash/report.h"
#include "crash/win32/stack_walk.h"

namespace tessaron::crash {

constexpr std::size_t kMaxFrames = 64;
constexpr std::size_t kMaxThreads = 8;
constexpr std::size_t kLogTailBytes = 32 * 1024;
constexpr std::size_t kReportBytes = 64 * 1024;
constexpr std::size_t kPathChars = 4096;

struct ThreadSlot {
  std::atomic<bool> taken{false};
  std::atomic<DWORD> id{0};
  ThreadRole role = ThreadRole::Other;
  // Where the thread last threw, recorded at each throw.
  std::array<Frame, kMaxFrames> thrown{};
  std::size_t thrown_count = 0;
};

enum class CrashKind : std::uint8_t { Fault, Terminate, Caught };

// Everything the handler uses, set aside at install.
struct Scratch {
  // Fixed at install.
  std::array<wchar_t, kPathChars> directory{};  // ends in a backslash
  std::size_t directory_length = 0;
  std::array<char, 256> version{};
  std::size_t version_length = 0;
  std::array<char, 256> program_name{};
  ProgramImage program;
  std::uintptr_t program_end = 0;
  std::optional<CrashTest> test;
  HANDLE go = nullptr;    // auto-reset: there is a crash to report
  HANDLE done = nullptr;  // manual-reset: the report is written
  DWORD reporter = 0;
  std::array<ThreadSlot, kMaxThreads> threads{};

  // The crash, filled by the thread that claimed it before it wakes the reporter.
  std::atomic<DWORD> crashing{0};
  CrashKind kind = CrashKind::Fault;
  DWORD thread_id = 0;
  ThreadSlot* slot = nullptr;
  std::uintptr_t stack_low = 0;
  std::uintptr_t stack_high = 0;
  EXCEPTION_RECORD record{};
  CONTEXT context{};
  EXCEPTION_POINTERS pointers{};
  bool has_exception = false;
  std::array<std::uint64_t, EXCEPTION_MAXIMUM_PARAMETERS> parameters{};
  std::size_t parameter_count = 0;
  std::array<char, 2048> what{};
  std::size_t what_length = 0;
  std::array<char, 256> type{};
  std::size_t type_length = 0;

  // The reporter's working memory.
  std::array<Frame, kMaxFrames> stack{};
  std::array<char, kLogTailBytes> log{};
  std::array<char, kReportBytes> report{};
  std::array<char, 512> log_line{};
  std::array<char, 64> report_name{};
  std::array<wchar_t, kPathChars + 64> path{};
};

// What the reporter writes for the crash `s` holds: the text report, the
// log's line naming it and, but for a caught exception, the minidump.
void write_report_files(Scratch& s);

}  // namespace tessaron::crash

// What the reporter writes: the text report, the log's line and the minidump.
#include "crash/win32/scratch.h"

#include <windows.h>
// After windows.h, which it needs.
#include <dbghelp.h>

#include <algorithm>
#include <span>
#include <string_view>

#include "core/log.h"
#include "crash/bounded_text.h"
#include "crash/notice.h"
#include "crash/reports.h"
#include "crash/win32/crash_handler.h"

namespace tessaron::crash {
namespace {

// The report shows the end of the log, this many lines of it.
constexpr std::size_t kLogLines = 50;

CalendarTime calendar(const SYSTEMTIME& time) {
  return {time.wYear,
          time.wMonth,
          time.wDay,
          time.wHour,
          time.wMinute,
          time.wSecond,
          static_cast<std::uint32_t>(time.wMilliseconds) * 1000};
}

// `name`, ASCII, as a path in the program's directory, in s.path.
const wchar_t* path_in_directory(Scratch& s, std::string_view name) {
  std::size_t length = std::min(s.directory_length, s.path.size() - 1);
  std::copy_n(s.directory.data(), length, s.path.data());
  for (const char c : name) {
    if (length + 1 >= s.path.size()) break;
    s.path[length++] = static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  s.path[length] = L'\0';
  return s.path.data();
}

void write_file(const wchar_t* path, std::string_view bytes, DWORD disposition, DWORD access) {
  const HANDLE file = CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// The end of the log, as far as it is on disk (every line is flushed as it is written).
std::string_view read_log_tail(Scratch& s, bool& starts_mid_line) {
  starts_mid_line = false;
  const HANDLE file = CreateFileW(path_in_directory(s, log::kLogFileName), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  LARGE_INTEGER size{};
  DWORD read = 0;
  if (GetFileSizeEx(file, &size)) {
    const LONGLONG start = std::max<LONGLONG>(0, size.QuadPart - static_cast<LONGLONG>(s.log.size()));
    starts_mid_line = start > 0;
    LARGE_INTEGER position{};
    position.QuadPart = start;
    if (SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) {
      ReadFile(file, s.log.data(), static_cast<DWORD>(s.log.size()), &read, nullptr);
    }
  }
  CloseHandle(file);
  return {s.log.data(), read};
}

void write_dump(Scratch& s, const wchar_t* path) {
  const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  MINIDUMP_EXCEPTION_INFORMATION exception{s.thread_id, &s.pointers, FALSE};
  // Threads with their stacks, modules and the exception: what a debugger needs to show where it failed.
  const auto type = static_cast<MINIDUMP_TYPE>(MiniDumpNormal | MiniDumpWithThreadInfo | MiniDumpWithUnloadedModules);
  MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, type, s.has_exception ? &exception : nullptr,
                    nullptr, nullptr);
  CloseHandle(file);
}

CrashCause cause_of(const Scratch& s) {
  switch (s.kind) {
    case CrashKind::Fault: return Fault{s.record.ExceptionCode, {s.parameters.data(), s.parameter_count}};
    case CrashKind::Terminate: return Terminate{{s.type.data(), s.type_length}, {s.what.data(), s.what_length}};
    case CrashKind::Caught: return Caught{{s.what.data(), s.what_length}};
  }
  return Caught{};
}

}  // namespace

void write_report_files(Scratch& s) {
  SYSTEMTIME local{};
  SYSTEMTIME utc{};
  GetLocalTime(&local);
  GetSystemTime(&utc);

  const std::size_t depth = walk_stack(s.context, s.stack_low, s.stack_high, s.program, s.stack);
  const std::span<const Frame> stack(s.stack.data(), depth);
  std::span<const Frame> thrown;
  if (s.kind != CrashKind::Fault && s.slot != nullptr) thrown = {s.slot->thrown.data(), s.slot->thrown_count};
  std::optional<Frame> address;
  if (s.kind == CrashKind::Fault)
    address = frame_at(reinterpret_cast<std::uintptr_t>(s.record.ExceptionAddress), s.program);

  bool starts_mid_line = false;
  const std::string_view log_tail = read_log_tail(s, starts_mid_line);
  const CrashFacts facts{
      .cause = cause_of(s),
      .thread = s.slot != nullptr ? s.slot->role : ThreadRole::Other,
      .thread_id = s.thread_id,
      .address = address,
      .stack = stack,
      .thrown = thrown,
      .version = {s.version.data(), s.version_length},
      .time = calendar(local),
      .log_name = log::kLogFileName,
      .log_lines = last_lines(log_tail, kLogLines, starts_mid_line),
  };
  BoundedText report(s.report);
  write_report(report, facts);

  BoundedText name(s.report_name);
  append_report_stem(name, facts.time);
  const std::size_t stem_length = name.view().size();
  name.text(".txt");
  write_file(path_in_directory(s, name.view()), report.view(), CREATE_ALWAYS, GENERIC_WRITE);

  // The log ends naming the report, for the next start's note.
  BoundedText line(s.log_line);
  if (!log_tail.empty() && log_tail.back() != '\n') line.character('\n');
  append_crash_log_line(line, calendar(utc), name.view());
  write_file(path_in_directory(s, log::kLogFileName), line.view(), OPEN_ALWAYS, FILE_APPEND_DATA);

  if (s.test && s.test->kind == CrashTestKind::Twice) fault_on_purpose();

  // The caught exception's stack is gone: a dump would show nothing of it.
  if (s.kind == CrashKind::Caught) return;
  BoundedText dump_name(s.report_name);
  dump_name.text(std::string_view(s.report_name.data(), stem_length)).text(".dmp");
  write_dump(s, path_in_directory(s, dump_name.view()));
}

}  // namespace tessaron::crash

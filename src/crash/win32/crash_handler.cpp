#include "crash/win32/crash_handler.h"

#include <windows.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>

#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

#include "core/os.h"
#include "crash/win32/scratch.h"
#include "crash/win32/stack_walk.h"

// The crash test's failures must stay functions of their own, whatever the optimiser would do.
#if defined(_MSC_VER)
#define TESSARON_NOINLINE __declspec(noinline)
#else
#define TESSARON_NOINLINE [[gnu::noinline]]
#endif

namespace tessaron::crash {
namespace {

// How long a crashed thread waits for its report: a handler stuck longer (on
// the loader's lock inside the dump, say) must not keep the process alive.
constexpr DWORD kReportWaitMs = 30'000;
// Stack the system keeps for a thread that overflowed its own, so that the
// handler still runs there.
constexpr ULONG kStackGuarantee = 64 * 1024;
// What GCC's and Microsoft's C++ runtimes raise for a throw.
constexpr DWORD kGccThrow = 0x20474343;
constexpr DWORD kMicrosoftThrow = 0xe06d7363;
// The exit code of a std::terminate the system is not told of, as abort's.
constexpr UINT kTerminateExitCode = 3;

// The handler's one piece of process-wide state, as the handlers themselves
// are process-wide: the system calls them without a context of ours. Set
// once at install, before any handler or the reporter's thread exists.
Scratch* scratch = nullptr;

std::size_t copy_into(std::span<char> target, std::string_view text) {
  const std::size_t length = std::min(target.size(), text.size());
  std::copy_n(text.data(), length, target.data());
  return length;
}

ThreadSlot* slot_of(Scratch& s, DWORD id) {
  for (auto& slot : s.threads) {
    if (slot.id.load(std::memory_order_acquire) == id) return &slot;
  }
  return nullptr;
}

bool in_program(const Scratch& s, std::uintptr_t address) {
  return address >= s.program.base && address < s.program_end;
}

// The crashed thread's own particulars: its id, its role and where its stack lies.
void note_this_thread(Scratch& s) {
  s.thread_id = GetCurrentThreadId();
  s.slot = slot_of(s, s.thread_id);
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  s.stack_low = low;
  s.stack_high = high;
}

DWORD first_code(const Scratch& s) { return s.has_exception ? s.record.ExceptionCode : kTerminateExitCode; }

// Claims the one report a process writes. A failure inside the handler (on
// the reporter's thread, or again on the crashed one) ends the process at
// once with the first crash's code: whatever the report has by then is all it
// gets. Another thread's crash meanwhile waits for the report and then goes
// the system's way unreported.
bool claim(Scratch& s) {
  const DWORD self = GetCurrentThreadId();
  DWORD none = 0;
  if (s.crashing.compare_exchange_strong(none, self)) return true;
  if (none == self || self == s.reporter) TerminateProcess(GetCurrentProcess(), first_code(s));
  WaitForSingleObject(s.done, kReportWaitMs);
  return false;
}

void hand_to_reporter(Scratch& s) {
  SetEvent(s.go);
  WaitForSingleObject(s.done, kReportWaitMs);
}

void report_fault(Scratch& s, const EXCEPTION_POINTERS& pointers) {
  if (!claim(s)) return;
  s.kind = CrashKind::Fault;
  s.record = *pointers.ExceptionRecord;
  s.context = *pointers.ContextRecord;
  s.pointers = {&s.record, &s.context};
  s.has_exception = true;
  s.parameter_count = std::min<std::size_t>(s.record.NumberParameters, s.parameters.size());
  std::copy_n(s.record.ExceptionInformation, s.parameter_count, s.parameters.begin());
  note_this_thread(s);
  hand_to_reporter(s);
}

// For a crash without an exception's context: the reporter walks the stack
// from here, which stays where it is while this waits.
void report_from_here(Scratch& s) {
  note_this_thread(s);
  RtlCaptureContext(&s.context);
  hand_to_reporter(s);
}

// Straight to the system's error reporting, past every handler that might
// swallow it; Windows may then start the program again.
[[noreturn]] void pass_on(EXCEPTION_POINTERS* pointers, UINT code) {
  if (pointers != nullptr) {
    RaiseFailFastException(pointers->ExceptionRecord, pointers->ContextRecord, 0);
  } else {
    RaiseFailFastException(nullptr, nullptr, FAIL_FAST_GENERATE_EXCEPTION_ADDRESS);
  }
  // It does not return; should it, the process ends all the same.
  TerminateProcess(GetCurrentProcess(), code);
  std::_Exit(static_cast<int>(code));
}

// Each throw on one of the program's threads: where it came from, for a
// report of the exception caught by the shelf's loop or of std::terminate.
void record_throw(Scratch& s, const CONTEXT& context) {
  const DWORD self = GetCurrentThreadId();
  ThreadSlot* slot = slot_of(s, self);
  // A throw while this thread reports (std::terminate asks the exception for
  // its text) is not the one that matters.
  if (slot == nullptr || s.crashing.load() == self) return;
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  slot->thrown_count = walk_stack(context, low, high, s.program, slot->thrown);
}

// First in line for every exception. A fault in the program's own code is a
// crash whatever handler lies further up: the system's dispatch of timer
// messages (the toolkit's) would swallow it and carry on with a broken
// program. Faults elsewhere may be handled where they happen (the system's
// own code probes memory at times); the unhandled-exception filter sees them
// if they are not.
LONG CALLBACK on_exception(EXCEPTION_POINTERS* pointers) {
  Scratch& s = *scratch;
  const DWORD code = pointers->ExceptionRecord->ExceptionCode;
  if (code == kGccThrow || code == kMicrosoftThrow) {
    record_throw(s, *pointers->ContextRecord);
    return EXCEPTION_CONTINUE_SEARCH;
  }
  const auto address = reinterpret_cast<std::uintptr_t>(pointers->ExceptionRecord->ExceptionAddress);
  if (!ends_the_program(code) || !in_program(s, address)) return EXCEPTION_CONTINUE_SEARCH;
  report_fault(s, *pointers);
  pass_on(pointers, code);
}

// Returns to the system's own handling, Windows Error Reporting: the filter
// reports, it does not swallow.
LONG WINAPI on_unhandled(EXCEPTION_POINTERS* pointers) {
  report_fault(*scratch, *pointers);
  return EXCEPTION_CONTINUE_SEARCH;
}

void describe_exception_in_flight(Scratch& s) {
#if defined(__GLIBCXX__)
  if (const std::type_info* type = abi::__cxa_current_exception_type()) {
    s.type_length = copy_into(s.type, type->name());
  }
#endif
  if (const auto in_flight = std::current_exception()) {
    try {
      std::rethrow_exception(in_flight);
    } catch (const std::exception& exception) {
      s.what_length = copy_into(s.what, exception.what());
    } catch (...) {  // NOLINT(bugprone-empty-catch): an exception of another kind has no text
    }
  }
}

[[noreturn]] void on_terminate() {
  Scratch& s = *scratch;
  if (claim(s)) {
    s.kind = CrashKind::Terminate;
    describe_exception_in_flight(s);
    report_from_here(s);
  }
  pass_on(nullptr, kTerminateExitCode);
}

DWORD WINAPI run_reporter(void*) {
  thread_started(ThreadRole::Reporter);
  Scratch& s = *scratch;
  while (WaitForSingleObject(s.go, INFINITE) == WAIT_OBJECT_0) {
    write_report_files(s);
    SetEvent(s.done);
  }
  return 0;
}

void CALLBACK on_crash_test_timer(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  fault_on_purpose();
}

}  // namespace

void install_crash_handler(const HandlerSettings& settings) {
  if (scratch != nullptr) return;
  void* memory = VirtualAlloc(nullptr, sizeof(Scratch), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (memory == nullptr) return;
  auto* s = new (memory) Scratch;

  std::wstring directory = settings.directory.wstring();
  if (!directory.empty() && directory.back() != L'\\') directory += L'\\';
  s->directory_length = std::min(directory.size(), s->directory.size());
  std::copy_n(directory.data(), s->directory_length, s->directory.data());
  s->version_length = copy_into(s->version, settings.version);
  const auto program = executable_path();
  const auto program_name = program ? program->filename().u8string() : std::u8string(u8"tessaron.exe");
  const std::size_t name_length = std::min(program_name.size(), s->program_name.size());
  std::copy_n(program_name.data(), name_length, s->program_name.data());
  s->program.name = {s->program_name.data(), name_length};
  const auto base = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + static_cast<std::uintptr_t>(dos->e_lfanew));
  s->program.base = base;
  s->program_end = base + nt->OptionalHeader.SizeOfImage;
  s->test = settings.test;
  s->go = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  s->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (s->go == nullptr || s->done == nullptr) return;
  scratch = s;

  const HANDLE reporter = CreateThread(nullptr, 0, run_reporter, nullptr, 0, &s->reporter);
  if (reporter == nullptr) {
    scratch = nullptr;
    return;
  }
  CloseHandle(reporter);
  AddVectoredExceptionHandler(1, on_exception);
  SetUnhandledExceptionFilter(on_unhandled);
  std::set_terminate(on_terminate);
  // Windows swallows what a timer's callback throws, and the program would
  // run on broken; Wine has no such setting (the vectored handler covers the
  // program's own code there).
  BOOL suppress = FALSE;
  SetUserObjectInformationW(GetCurrentProcess(), UOI_TIMERPROC_EXCEPTION_SUPPRESSION, &suppress, sizeof(suppress));
}

void thread_started(ThreadRole role) {
  if (scratch == nullptr) return;
  Scratch& s = *scratch;
  for (auto& slot : s.threads) {
    if (slot.taken.exchange(true)) continue;
    slot.role = role;
    slot.id.store(GetCurrentThreadId(), std::memory_order_release);
    break;
  }
  ULONG guarantee = kStackGuarantee;
  SetThreadStackGuarantee(&guarantee);
  // The worker's loop crashes by itself (installed_crash_test); these two threads run a timer.
  if (s.test && (role == ThreadRole::Shelf || role == ThreadRole::Tray) && crashing_thread(s.test->kind) == role) {
    SetTimer(nullptr, 0, static_cast<UINT>(s.test->delay.count()), on_crash_test_timer);
  }
}

std::optional<CrashTest> installed_crash_test() { return scratch != nullptr ? scratch->test : std::nullopt; }

void report_caught_exception(std::string_view what) {
  if (scratch == nullptr) return;
  Scratch& s = *scratch;
  if (!claim(s)) return;
  s.kind = CrashKind::Caught;
  s.what_length = copy_into(s.what, what);
  report_from_here(s);
}

Status register_restart_after_crash() {
  // Not after an update's patch or a reboot: only a crash or a hang brings it back.
  const HRESULT result = RegisterApplicationRestart(nullptr, RESTART_NO_PATCH | RESTART_NO_REBOOT);
  if (FAILED(result))
    return Error{fmt::format("RegisterApplicationRestart failed with {:#010x}", static_cast<std::uint32_t>(result))};
  return success();
}

TESSARON_NOINLINE void fault_on_purpose() {
  // Through a volatile pointer, so that the compiler neither sees the null nor
  // makes the store a trap instruction: this is a real access violation.
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
}

TESSARON_NOINLINE void throw_on_purpose() { throw std::runtime_error("thrown on purpose by the crash test"); }

}  // namespace tessaron::crash

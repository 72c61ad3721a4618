// The crash handler on a real system: the stack walk, a fault in the system's
// code that nothing handles (in a child process, which it ends), and an
// exception the shelf's loop caught (in this process, which it does not).
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "crash/win32/crash_handler.h"
#include "crash/win32/stack_walk.h"

namespace tessaron::crash {
namespace {

namespace fs = std::filesystem;

// Set for the child process this test program starts: the folder its handler writes to.
constexpr const char* kChildFolder = "TESSARON_CRASH_CHILD";
constexpr const wchar_t* kChildFolderW = L"TESSARON_CRASH_CHILD";

struct HandleCloser {
  void operator()(HANDLE h) const {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

fs::path this_program() {
  std::wstring buffer(32768, L'\0');
  buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
  return buffer;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The folder's one crash report of `extension`, or an empty path.
fs::path report_in(const fs::path& folder, const std::wstring& extension) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const auto name = entry.path().filename().wstring();
    if (name.starts_with(L"crash-") && entry.path().extension() == extension) return entry.path();
  }
  return {};
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              (L"tessaron-crash-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64()));
    fs::create_directories(folder_);
    std::ofstream(folder_ / L"tessaron.log", std::ios::binary)
        << "2026-12-18T09:05:06.000001Z  INFO tessaron: Tessaron starting\n";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  fs::path folder_;
};

// --- The stack walk -----------------------------------------------------------

[[gnu::noinline]] std::size_t walk_here(std::span<Frame> frames, const ProgramImage& program) {
  CONTEXT context{};
  RtlCaptureContext(&context);
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  return walk_stack(context, low, high, program, frames);
}

ProgramImage this_image() {
  return {reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr)), "wine_crash_tests.exe"};
}

// The file name of the module `address` lies in, as the loader knows it.
std::string loaded_module_name(std::uintptr_t address, HMODULE& module) {
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<const wchar_t*>(address), &module);
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(module, path.data(), MAX_PATH));
  return fs::path(path).filename().string();
}

TEST(CrashStackWalk, NamesTheProgramAndTheSystemsModulesByTheirOwnNames) {
  const auto program = this_image();
  // Functions of the system's modules, some of them thunks without unwind data.
  const std::pair<const wchar_t*, const char*> functions[] = {{L"kernel32.dll", "Sleep"},
                                                              {L"kernel32.dll", "GetTickCount64"},
                                                              {L"ntdll.dll", "RtlFillMemory"},
                                                              {L"user32.dll", "DispatchMessageW"}};
  for (const auto& [module_name, function_name] : functions) {
    SCOPED_TRACE(function_name);
    const auto address = reinterpret_cast<std::uintptr_t>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(module_name), function_name)));
    HMODULE module = nullptr;
    const auto expected = loaded_module_name(address, module);
    const Frame frame = frame_at(address, program);
    EXPECT_EQ(_stricmp(std::string(frame.module).c_str(), expected.c_str()), 0) << frame.module;
    EXPECT_EQ(frame.offset, address - reinterpret_cast<std::uintptr_t>(module));
  }

  const auto here = reinterpret_cast<std::uintptr_t>(&walk_here);
  const Frame in_program = frame_at(here, program);
  EXPECT_EQ(in_program.module, "wine_crash_tests.exe");
  EXPECT_EQ(in_program.offset, here - program.base);

  // Memory that is no module's: the bare address.
  std::array<char, 16> data{};
  const auto nowhere = reinterpret_cast<std::uintptr_t>(data.data());
  const Frame unknown = frame_at(nowhere, program);
  EXPECT_TRUE(unknown.module.empty());
  EXPECT_EQ(unknown.offset, nowhere);
}

TEST(CrashStackWalk, WalksOutwardFromTheCallerThroughTheTestsOwnFrames) {
  std::array<Frame, 64> frames{};
  const auto program = this_image();
  const std::size_t depth = walk_here(frames, program);
  ASSERT_GE(depth, 4u);
  // Innermost first: walk_here, then this test's body, each in this program.
  const auto walker = reinterpret_cast<std::uintptr_t>(&walk_here) - program.base;
  EXPECT_EQ(frames[0].module, "wine_crash_tests.exe");
  EXPECT_GE(frames[0].offset, walker);
  EXPECT_LT(frames[0].offset, walker + 256);
  EXPECT_EQ(frames[1].module, "wine_crash_tests.exe");
  // The thread's start lies outside the program.
  bool system_frame = false;
  for (std::size_t i = 0; i < depth; ++i) system_frame = system_frame || frames[i].module != program.name;
  EXPECT_TRUE(system_frame);
}

TEST(CrashStackWalk, AStackPointerOutsideTheStackEndsTheWalkAtOnce) {
  CONTEXT context{};
  RtlCaptureContext(&context);
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  std::array<Frame, 8> frames{};
  context.Rsp = high + 4096;
  EXPECT_EQ(walk_stack(context, low, high, this_image(), frames), 0u);
  context.Rsp = 16;
  EXPECT_EQ(walk_stack(context, low, high, this_image(), frames), 0u);
}

// --- A fault the system's code makes, with nothing to handle it ------------

class CrashHandlerInAChild : public TempFolder {};

TEST_F(CrashHandlerInAChild, AFaultOutsideTheProgramIsReportedByTheFilterAndPassedOnToTheSystem) {
  const auto program = this_program();
  std::wstring command = L"\"" + program.wstring() + L"\" --gtest_filter=CrashChild.*";
  SetEnvironmentVariableW(kChildFolderW, folder_.c_str());
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const UniqueHandle output(CreateFileW((folder_ / L"child-output.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                        &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output.get();
  startup.hStdError = output.get();
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                      &startup, &process) != 0;
  SetEnvironmentVariableW(kChildFolderW, nullptr);
  ASSERT_TRUE(started) << GetLastError();
  const UniqueHandle process_handle(process.hProcess);
  const UniqueHandle thread_handle(process.hThread);
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0) << "the crashed child did not end";
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);

  // Passed on: the system ended the process with the fault's code.
  EXPECT_EQ(code, 0xc0000005u) << read_file(folder_ / L"child-output.txt");
  const auto text = report_in(folder_, L".txt");
  ASSERT_FALSE(text.empty()) << "no report; the child said:\n" << read_file(folder_ / L"child-output.txt");
  const auto report = read_file(text);
  EXPECT_NE(report.find("Exception:  0xc0000005 EXCEPTION_ACCESS_VIOLATION, writing to 0x0\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("Thread:     tessaron-background, the worker's"), std::string::npos) << report;
  // The fault is in the system's code; the frames below it are the child's own.
  EXPECT_NE(report.find("Address:    ntdll.dll+0x"), std::string::npos) << report;
  EXPECT_NE(report.find("wine_crash_tests.exe+0x"), std::string::npos) << report;
  EXPECT_NE(report.find("The last lines of tessaron.log:\n2026-12-18T09:05:06.000001Z  INFO tessaron: Tessaron"),
            std::string::npos)
      << report;

  const auto dump = read_file(report_in(folder_, L".dmp"));
  EXPECT_TRUE(dump.starts_with("MDMP")) << dump.size() << " bytes";
  // The log ends naming the report, for the next start.
  const auto log = read_file(folder_ / L"tessaron.log");
  EXPECT_NE(log.find("ERROR tessaron: Crashed; the report is in " + text.filename().string() + "\n"), std::string::npos)
      << log;
}

// The child's part: run only by the test above, in a process of its own.
TEST(CrashChild, FaultsInTheSystemsCode) {
  const char* folder = std::getenv(kChildFolder);
  if (folder == nullptr) GTEST_SKIP() << "the crashing child of CrashHandlerInAChild";
  install_crash_handler({.directory = folder, .version = "Tessaron test"});
  thread_started(ThreadRole::Worker);
  // ntdll's own memset, found at run time so the compiler cannot inline it.
  using Fill = void(WINAPI*)(void*, SIZE_T, BYTE);
  const auto fill =
      reinterpret_cast<Fill>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlFillMemory")));
  ASSERT_NE(fill, nullptr);
  void* volatile nowhere = nullptr;
  fill(nowhere, 64, 1);
  FAIL() << "the fault was swallowed";
}

// --- An exception the shelf's loop caught ----------------------------------

[[gnu::noinline]] void throw_from_the_update() { throw std::out_of_range("broken update"); }

class CaughtException : public TempFolder {};

TEST_F(CaughtException, IsReportedWithWhereItWasThrownAndTheProgramGoesOn) {
  install_crash_handler({.directory = folder_, .version = "Tessaron test"});
  thread_started(ThreadRole::Shelf);
  try {
    throw_from_the_update();
  } catch (const std::exception& e) {
    report_caught_exception(e.what());
  }

  const auto text = report_in(folder_, L".txt");
  ASSERT_FALSE(text.empty());
  const auto report = read_file(text);
  EXPECT_NE(report.find("Exception:  a C++ exception, caught by the shelf's window loop, which ended the program: "
                        "broken update\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Thread:     the main thread, the shelf's"), std::string::npos) << report;
  EXPECT_EQ(report.find("Address:"), std::string::npos) << report;
  // Where it was thrown: through the runtime's throw, out of this program's function.
  const auto thrown = report.find("Where the thread's last C++ exception was thrown, innermost first:\n");
  ASSERT_NE(thrown, std::string::npos) << report;
  const auto thrower = reinterpret_cast<std::uintptr_t>(&throw_from_the_update) -
                       reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
  bool found = false;
  for (std::size_t at = report.find("wine_crash_tests.exe+0x", thrown); at != std::string::npos && !found;
       at = report.find("wine_crash_tests.exe+0x", at + 1)) {
    const auto offset = std::stoull(report.substr(at + 23, 16), nullptr, 16);
    found = offset > thrower && offset < thrower + 256;
  }
  EXPECT_TRUE(found) << "no frame in throw_from_the_update (at +0x" << std::hex << thrower << ")\n" << report;
  // The stack is gone by now: no dump.
  EXPECT_TRUE(report_in(folder_, L".dmp").empty());
  EXPECT_NE(read_file(folder_ / L"tessaron.log").find("Crashed; the report is in " + text.filename().string()),
            std::string::npos);
}

}  // namespace
}  // namespace tessaron::crash

// The real tessaron.exe, started the way a user starts it, from a folder of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/win32/single_instance.h"
#include "wine/helpers/hostile_program.h"

namespace {

namespace fs = std::filesystem;

// Runs the built program as a separate process and judges it from outside, by its exit code, its
// redirected standard streams, its log and the files in its folder. The fixture copies the program
// into a temporary folder, a test puts its input files there, and a start helper launches the copy
// and hands the process to wait_for. The log has two uses: wait_for polls it to learn when the
// program is ready, and expect_log afterwards checks its layout and the order of its lines. Input
// files must therefore be in place before the start, and the log is judged after the process is
// gone.
struct HandleCloser {
  void operator()(HANDLE h) const {
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, which is not null, so unique_ptr
    // would still call the deleter for it.
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// The buffer is far larger than MAX_PATH so that a deep build folder is not cut off. Resizing to
// the returned length drops the unused zeros; a failed call returns 0 and gives an empty path.
fs::path this_program_dir() {
  std::wstring buffer(32768, L'\0');
  const auto length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  buffer.resize(length);
  return fs::path(buffer).parent_path();
}

// The test programs live in <build>/wine-tests, the program in <build>.
fs::path built_program(const wchar_t* name = L"tessaron.exe") { return this_program_dir().parent_path() / name; }

// A file that cannot be opened reads as an empty string, so polling a log that does not exist yet
// simply finds nothing. Binary mode keeps "\r\n" as it is on disk, which the byte-for-byte
// comparisons need.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the bytes are written out before a
// program started next reads them.
void write_file(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A final newline adds no empty line: "a\nb\n" gives "a" and "b", while "a\n\nb" keeps the blank
// one in the middle. A "\r" before the newline stays part of its line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

struct RunOutcome {
  // Filled in only when the process ends by itself. It is also 0 when the test ended the program,
  // so read it together with kept_running.
  DWORD exit_code = 0;
  // The program was still running once its shelf ran, and the test ended it.
  bool kept_running = false;
  std::string standard_output;
  std::string standard_error;
};

// The TRUE makes the handle inheritable, without which the child could not use it as a standard
// stream. CREATE_ALWAYS empties the file, so a second start in one test does not see the first
// one's output.
UniqueHandle inheritable_file(const fs::path& path) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return UniqueHandle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

// root_ is the working directory of the started program and folder_, below it, holds the program
// with its files. Keeping them apart shows whether the program finds its files by its own
// location, and whether it drops anything into the working directory.
class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto unique = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
    root_ = fs::temp_directory_path() / (L"tessaron-app-" + unique);
    folder_ = root_ / L"Tessaron";
    fs::create_directories(folder_);
    // A fatal failure here keeps copy_file from throwing on a missing program, and GoogleTest then
    // skips the test body.
    ASSERT_TRUE(fs::exists(built_program())) << built_program();
    fs::copy_file(built_program(), folder_ / L"tessaron.exe");
  }
  void TearDown() override {
    // With an error code the removal does not throw, so a file that is still held leaves a folder
    // behind instead of failing the test.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Whether the log holds every one of `lines` (as parts of lines).
  bool log_holds(const std::vector<std::string>& lines) const {
    const auto text = read_file(folder_ / L"tessaron.log");
    return std::all_of(lines.begin(), lines.end(), [&](const auto& l) { return text.find(l) != std::string::npos; });
  }

  // Waits until the process ends by itself, or, for the program, until its
  // shelf runs and the worker has its window: the program then keeps running
  // until a person quits it, so the test ends it.
  void wait_for(HANDLE process, bool until_ready, RunOutcome& result) const {
    // The limit is 30 seconds from here. The 100 ms wait on the process also paces the polling of
    // the log.
    const ULONGLONG deadline = GetTickCount64() + 30000;
    while (GetTickCount64() < deadline) {
      // The exit is checked before the log, so a program that wrote its ready lines and then ended
      // is reported with its exit code and not as still running.
      if (WaitForSingleObject(process, 100) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process, &result.exit_code);
        return;
      }
      if (until_ready && log_holds(kReady)) {
        result.kept_running = true;
        TerminateProcess(process, 0);
        // TerminateProcess only begins the ending. Waiting for the process lets its files close
        // before the caller reads them and TearDown removes the folder.
        WaitForSingleObject(process, 10000);
        return;
      }
    }
    // This failure does not return, so the process is still ended below. kept_running stays false.
    ADD_FAILURE() << "the program neither ended nor got ready within 30 s\nlog:\n"
                  << read_file(folder_ / L"tessaron.log");
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 10000);
  }

  // The worker has the shelf's window and the shelf has ticked twice.
  inline static const std::vector<std::string> kReady{"Found shelf HWND for DWM thumbnails",
                                                      "tessaron::shelf: [query_bounds] #1 "};

  // Starts the copied program with its standard streams in files, from another
  // working directory, and waits for it to end or, with `until_ready`, to run.
  RunOutcome start_program(const wchar_t* name = L"tessaron.exe", const std::wstring& arguments = L"",
                           bool until_ready = true) {
    const auto out_path = root_ / L"stdout.txt";
    const auto err_path = root_ / L"stderr.txt";
    RunOutcome result;
    {
      // The inner block closes the test's own write handles before the two files are read back.
      auto out = inheritable_file(out_path);
      auto err = inheritable_file(err_path);
      // A function that returns a value cannot use the ASSERT macros, hence EXPECT here and
      // ADD_FAILURE with a return further down.
      EXPECT_NE(out.get(), INVALID_HANDLE_VALUE);
      EXPECT_NE(err.get(), INVALID_HANDLE_VALUE);
      STARTUPINFOW startup{};
      startup.cb = sizeof startup;
      // Without this flag the three handles below would be ignored. CreateProcessW must also be
      // told to pass on inheritable handles, which is the TRUE in its fifth argument.
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdInput = nullptr;
      startup.hStdOutput = out.get();
      startup.hStdError = err.get();
      const auto program = folder_ / name;
      // The quotes keep a path with spaces together as the first argument; anything in `arguments`
      // follows after a space. The string must be writable, because CreateProcessW may change the
      // command line in place.
      std::wstring command_line = L"\"" + program.wstring() + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
      PROCESS_INFORMATION process{};
      const auto working_dir = root_.wstring();
      if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, working_dir.c_str(),
                          &startup, &process)) {
        ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
        return result;
      }
      UniqueHandle process_handle(process.hProcess);
      UniqueHandle thread_handle(process.hThread);
      wait_for(process.hProcess, until_ready, result);
    }
    result.standard_output = read_file(out_path);
    result.standard_error = read_file(err_path);
    return result;
  }

  // Starts the program as the desktop does: no standard streams at all.
  RunOutcome start_without_streams() {
    // No standard handles are set, none are inherited, and DETACHED_PROCESS gives the child no
    // console, so it has nowhere to print.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const auto program = folder_ / L"tessaron.exe";
    std::wstring command_line = L"\"" + program.wstring() + L"\"";
    PROCESS_INFORMATION process{};
    // Wine now and then refuses a detached start with an internal error (1359)
    // and takes the same start a moment later: try a few times.
    bool started = false;
    // Three attempts at most, with a pause of 300 ms before the second and the third.
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
      if (attempt > 0) Sleep(300);
      started = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                               root_.c_str(), &startup, &process) != 0;
    }
    if (!started) {
      ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
      return {};
    }
    UniqueHandle process_handle(process.hProcess);
    UniqueHandle thread_handle(process.hThread);
    RunOutcome result;
    wait_for(process.hProcess, true, result);
    return result;
  }

  std::vector<std::string> log_lines() const { return lines_of(read_file(folder_ / L"tessaron.log")); }

  // An expectation ending in "=" or " " names only the start of the line.
  static bool matches(const std::string& line, const std::string& expected) {
    // "... hwnd=" accepts whatever handle value follows, while "... shelf_width=200" must be the
    // whole line and so does not accept "shelf_width=2000". The empty check comes first because
    // back() needs a character.
    const bool prefix = !expected.empty() && (expected.back() == '=' || expected.back() == ' ');
    return prefix ? line.starts_with(expected) : line == expected;
  }

  // Every log line has the layout; `expected` (target and message, in order) appear among them.
  void expect_log(const std::vector<std::string>& expected) const {
    // The level is padded to five characters, which is why expected INFO and WARN lines start with
    // a space.
    const std::regex layout(
        R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{6}Z (DEBUG| INFO| WARN|ERROR) tessaron\S*: .+$)");
    const auto lines = log_lines();
    for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, layout)) << line;
    // `next` is the expectation being looked for and moves on only when a line matches it. Other
    // lines may stand in between, but an expected line that comes too early is passed over, and
    // the count then falls short. An empty log fails in the same way.
    std::size_t next = 0;
    for (const auto& line : lines) {
      // The timestamp takes 27 characters, from the year to the "Z", and the space after it makes
      // 28. What remains starts at the padded level, as the expectations do.
      if (next < expected.size() && line.size() > 28 && matches(line.substr(28), expected[next])) ++next;
    }
    EXPECT_EQ(next, expected.size()) << "missing or out of order: " << (next < expected.size() ? expected[next] : "")
                                     << "\nlog:\n"
                                     << read_file(folder_ / L"tessaron.log");
  }

  fs::path root_;
  fs::path folder_;
};

// The values are the defaults for missing files. The monitor line needs a display of 1920 by 1080
// at the origin, here and in the other tests that expect it.
TEST_F(ProgramRun, InAnEmptyFolderItStartsTheShelfAndKeepsRunning) {
  const auto run = start_program();
  EXPECT_TRUE(run.kept_running);
  EXPECT_EQ(run.standard_error, "");
  EXPECT_EQ(run.standard_output, "");
  expect_log({
      " INFO tessaron: Tessaron starting",
      " INFO tessaron: Config loaded shelf_width=200",
      "DEBUG tessaron: Loaded persisted groups count=0",
      " INFO tessaron: Target monitor monitor_index=0 x=0 y=0 width=1920 height=1080",
      " INFO tessaron: Found shelf HWND for DWM thumbnails hwnd=",
  });
  // Reading creates nothing, and nothing lands in the working directory.
  EXPECT_FALSE(fs::exists(folder_ / L"config.toml"));
  EXPECT_FALSE(fs::exists(folder_ / L"groups.json"));
  EXPECT_FALSE(fs::exists(root_ / L"tessaron.log"));
}

// One group is an object and the other a pair in an array; the count of 2 shows that both forms
// load. The "\r\n" line ends in the configuration would reveal a rewrite in the final comparison.
TEST_F(ProgramRun, ReadsTheFilesBesideItAndLeavesThemAlone) {
  const std::string config = "shelf_width = 260\r\n[hotkeys]\r\nnext_group = \"Ctrl+Alt+Down\"\r\n";
  const std::string groups = R"([{"name": "Dev", "process_names": ["code.exe"]}, ["Web", ["firefox.exe"]]])";
  write_file(folder_ / L"config.toml", config);
  write_file(folder_ / L"groups.json", groups);
  const auto run = start_program();
  EXPECT_TRUE(run.kept_running);
  EXPECT_EQ(run.standard_error, "");
  expect_log({
      " INFO tessaron: Config loaded shelf_width=260",
      "DEBUG tessaron: Loaded persisted groups count=2",
  });
  EXPECT_EQ(read_file(folder_ / L"config.toml"), config);
  EXPECT_EQ(read_file(folder_ / L"groups.json"), groups);
}

// The file asks for monitor 3, yet the log must name index 0, so this test needs a setup with a
// single monitor.
TEST_F(ProgramRun, SpanModeWithOneMonitorTakesMonitorZero) {
  write_file(folder_ / L"config.toml", "dock_position = \"top\"\nspan_monitors = true\nmonitor = 3\n");
  const auto run = start_program();
  EXPECT_TRUE(run.kept_running);
  expect_log({" INFO tessaron: Target monitor monitor_index=0 x=0 y=0 width=1920 height=1080"});
}

TEST_F(ProgramRun, MalformedFilesAreReportedOnStandardErrorAndTheRunGoesOn) {
  write_file(folder_ / L"config.toml", "accent_color = \"red\"\nshelf_width = 200.5\n");
  write_file(folder_ / L"groups.json", "[\n  {\n    \"name\": \"Dev\"\n  }\n]");
  const auto run = start_program();
  EXPECT_TRUE(run.kept_running);
  EXPECT_EQ(run.standard_error,
            "[tessaron] Failed to parse config.toml: invalid type for `shelf_width`: expected an integer from 0 to "
            "4294967295, found a floating-point number at line 2, column 15. Using defaults.\n"
            "[tessaron] Failed to parse groups.json: missing member `process_names` at line 4, column 3. Starting "
            "fresh.\n");
  // The same lines reach the log, which a program without a console has.
  expect_log({
      " INFO tessaron: Tessaron starting",
      " WARN tessaron: [tessaron] Failed to parse config.toml: invalid type for `shelf_width`: expected an integer "
      "from 0 to 4294967295, found a floating-point number at line 2, column 15. Using defaults.",
      " INFO tessaron: Config loaded shelf_width=200",
      " WARN tessaron: [tessaron] Failed to parse groups.json: missing member `process_names` at line 4, column 3. "
      "Starting fresh.",
      "DEBUG tessaron: Loaded persisted groups count=0",
  });
}

// "auto_hide = " is 12 characters long, so the missing value is reported at column 13. The
// parser's own wording in between is left open. An empty groups.json is a parse error, unlike an
// absent one.
TEST_F(ProgramRun, TomlSyntaxErrorsNameLineAndColumn) {
  write_file(folder_ / L"config.toml", "shelf_width = 200\nauto_hide = \n");
  write_file(folder_ / L"groups.json", "");
  const auto run = start_program();
  EXPECT_TRUE(run.kept_running);
  const auto lines = lines_of(run.standard_error);
  ASSERT_EQ(lines.size(), 2u) << run.standard_error;
  EXPECT_TRUE(lines[0].starts_with("[tessaron] Failed to parse config.toml: ")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" at line 2, column 13. Using defaults.")) << lines[0];
  EXPECT_EQ(lines[1],
            "[tessaron] Failed to parse groups.json: parse error at line 1, column 1: syntax error while parsing value "
            "- unexpected end of input; expected '[', '{', or a literal. Starting fresh.");
}

// Here the log is the only place to look. "{}" is valid JSON of the wrong kind, and its
// expectation ends in a space, so the rest of that line is free.
TEST_F(ProgramRun, WithoutStandardStreamsProblemsStillReachTheLogAndTheRunGoesOn) {
  write_file(folder_ / L"config.toml", "shelf_width = -1\n");
  write_file(folder_ / L"groups.json", "{}");
  EXPECT_TRUE(start_without_streams().kept_running);
  expect_log({
      " WARN tessaron: [tessaron] Failed to parse config.toml: invalid value for `shelf_width`: -1 is not from 0 to "
      "4294967295 at line 1, column 15. Using defaults.",
      " INFO tessaron: Config loaded shelf_width=200",
      " WARN tessaron: [tessaron] Failed to parse groups.json: expected an array of groups, found an object ",
      "DEBUG tessaron: Loaded persisted groups count=0",
  });
}

// If the second start appended to the log, the count would be 2.
TEST_F(ProgramRun, EachStartEmptiesTheLog) {
  EXPECT_TRUE(start_program().kept_running);
  EXPECT_TRUE(start_program().kept_running);
  const auto second = log_lines();
  EXPECT_EQ(std::count_if(second.begin(), second.end(),
                          [](const std::string& line) { return line.ends_with("Tessaron starting"); }),
            1);
}

TEST_F(ProgramRun, ASecondStartFromTheFolderOfARunningOneShowsItsShelfAndTouchesNoFile) {
  // The test holds the folder as a running copy would.
  const auto running = tessaron::win32::acquire_single_instance(folder_);
  ASSERT_TRUE(running.has_value());
  write_file(folder_ / L"tessaron.log", "the running copy's log\n");
  // Readiness is not awaited: this start has to end by itself, and if it kept running wait_for
  // would report a failure after 30 seconds.
  const auto run = start_program(L"tessaron.exe", L"", /*until_ready=*/false);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.standard_error, "");
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(read_file(folder_ / L"tessaron.log"), "the running copy's log\n");
  EXPECT_FALSE(fs::exists(folder_ / L"tessaron.1.log"));
  // The request made by the refused start arrives at the copy held by the test.
  EXPECT_TRUE(running->show_requests()());
}

// The real program beside a program that has stopped answering messages, with
// its groups.json replaced while it runs: it keeps polling and capturing, the
// tray's Quit still ends it at once, and the person's file is left whole.
TEST_F(ProgramRun, AProgramThatStopsAnsweringHoldsUpNeitherThePollsNorQuit) {
  tessaron::testing::HostileProgram hung(L"hang \"Tessaron hung beside the shelf\"");
  // Short intervals make the capture lines awaited below come quickly.
  write_file(folder_ / L"config.toml",
             "first_run_complete = true\npoll_interval_ms = 100\nthumbnail_refresh_ms = 300\n");
  const std::string at_start = R"([{"name": "Stopped", "process_names": ["hostile_window.exe"]}])";
  write_file(folder_ / L"groups.json", at_start);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  const auto program = folder_ / L"tessaron.exe";
  std::wstring command_line = L"\"" + program.wstring() + L"\"";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, root_.c_str(),
                             &startup, &process));
  UniqueHandle process_handle(process.hProcess);
  UniqueHandle thread_handle(process.hThread);

  // Generous bounds that fail rather than hang; the pace itself is not timed.
  const auto capture_lines = [&] {
    // Counts over the whole log each time, so the difference between two calls is the number of
    // captures logged in between.
    const auto lines = log_lines();
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find(" INFO tessaron: [capture] ") != l.npos; });
  };
  const auto waits_for = [&](const std::function<bool()>& done) {
    // Up to 600 waits of 100 ms, about a minute. If the process ends early, the condition gets one
    // last look instead of the full wait.
    for (int i = 0; i < 600 && !done(); ++i) {
      if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) return done();
    }
    return done();
  };
  ASSERT_TRUE(waits_for([&] { return log_holds(kReady); })) << read_file(folder_ / L"tessaron.log");
  const auto first = capture_lines();
  const std::string replaced = R"([{"name": "Mine", "process_names": ["mine.exe"]}])";
  // The new text is written in full under another name and then renamed into place, so the program
  // cannot meet a half-written groups.json.
  write_file(root_ / L"groups.new", replaced);
  ASSERT_TRUE(
      MoveFileExW((root_ / L"groups.new").c_str(), (folder_ / L"groups.json").c_str(), MOVEFILE_REPLACE_EXISTING));
  // Five more captures after the replacement show that the loop is still turning beside the hung
  // window.
  EXPECT_TRUE(waits_for([&] { return capture_lines() >= first + 5; })) << read_file(folder_ / L"tessaron.log");

  HWND tray = nullptr;
  // Passing the last window found makes the search go on behind it. The owner check skips tray
  // windows of other processes; when none is left, tray ends up null.
  while ((tray = FindWindowExW(nullptr, tray, L"TessaronTray", nullptr)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(tray, &owner);
    if (owner == process.dwProcessId) break;
  }
  ASSERT_NE(tray, nullptr);
  // Posting only queues the message, so the test does not block on the program's answer.
  PostMessageW(tray, WM_COMMAND, 1003, 0);  // "Quit Tessaron"
  const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
  // The process must be ended before the assertion, which leaves the test at once and would
  // otherwise leave the program running in the folder.
  if (!ended) TerminateProcess(process.hProcess, 1);
  ASSERT_TRUE(ended) << read_file(folder_ / L"tessaron.log");
  // A starting value other than 0 keeps a failed query from passing as a clean exit.
  DWORD exit_code = 1234;
  GetExitCodeProcess(process.hProcess, &exit_code);
  EXPECT_EQ(exit_code, 0u);
  EXPECT_EQ(read_file(folder_ / L"groups.json"), replaced);
  expect_log({
      " INFO tessaron: Found shelf HWND for DWM thumbnails hwnd=",
      " INFO tessaron: [capture] captured=",
      " INFO tessaron: Saving groups before shutdown",
      " WARN tessaron: groups.json was changed since Tessaron read it; keeping it and not saving the groups path=",
  });
}

// The probe's `worker` command runs the program's own start-up and the real
// worker beside a stand-in shelf window, then ends on its own.
TEST_F(ProgramRun, ProbeWorkerRunsTheRealWorkerBesideAStandInShelf) {
  ASSERT_TRUE(fs::exists(built_program(L"tessaron-probe.exe")));
  fs::copy_file(built_program(L"tessaron-probe.exe"), folder_ / L"tessaron-probe.exe");
  write_file(folder_ / L"config.toml", "poll_interval_ms = 100\n");
  const auto run = start_program(L"tessaron-probe.exe", L"worker --seconds 3", /*until_ready=*/false);
  EXPECT_EQ(run.exit_code, 0u) << run.standard_error;
  const auto printed = lines_of(run.standard_output);
  ASSERT_FALSE(printed.empty());
  // The "\r" is optional because lines_of leaves it on the line.
  EXPECT_TRUE(std::regex_match(printed[0], std::regex(R"(^UpdateGroups groups=\d+ windows=\d+\r?$)"))) << printed[0];
  // Two lists are checked instead of one because each fixes an order, and the lines of the two
  // threads may interleave differently from run to run.
  expect_log({
      " INFO tessaron: Tessaron starting",
      " INFO tessaron: Target monitor monitor_index=0 x=0 y=0 width=1920 height=1080",
      // Wine's own tray window, left by the runs before, may form a group.
      " INFO tessaron: Initial groups built groups=",
      " INFO tessaron: Hotkeys registered registered=0",
      " INFO tessaron: Found shelf HWND for DWM thumbnails hwnd=",
      " INFO tessaron: [capture] captured=",
      " INFO tessaron: [update] sending ",
      " INFO tessaron: Tessaron shutting down",
  });
  // The stand-in's own thread puts the drag procedure on its window, as the shelf's does.
  expect_log({
      " INFO tessaron: Target monitor monitor_index=0 x=0 y=0 width=1920 height=1080",
      " INFO tessaron::platform::drag: [drag] Installing subclass on hwnd=",
      " INFO tessaron::platform::drag: [drag] Subclass installed, result=1",
      " INFO tessaron: Drag subclass installed",
      " INFO tessaron: Tessaron shutting down",
  });
}

}  // namespace

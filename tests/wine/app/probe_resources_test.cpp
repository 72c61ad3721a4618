// `tessaron-probe resources PID` run as a person runs it, against this test's
// own process and against a process that does not exist.
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path built_probe() {
  std::wstring buffer(32768, L'\0');
  buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
  // The test programs live in <build>/wine-tests, the probe in <build>.
  return fs::path(buffer).parent_path().parent_path() / L"tessaron-probe.exe";
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct ProbeRun {
  DWORD exit_code = 0;
  std::string out;
  std::string errors;
};

HANDLE inheritable_file(const fs::path& path) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

ProbeRun run_probe(const std::wstring& arguments) {
  const auto unique = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
  const auto out_path = fs::temp_directory_path() / (L"tessaron-resources-out-" + unique);
  const auto err_path = fs::temp_directory_path() / (L"tessaron-resources-err-" + unique);
  ProbeRun run;
  {
    const HANDLE out = inheritable_file(out_path);
    const HANDLE err = inheritable_file(err_path);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    const auto program = built_probe();
    std::wstring command_line = L"\"" + program.wstring() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process) != 0;
    CloseHandle(out);
    CloseHandle(err);
    if (!started) {
      ADD_FAILURE() << "CreateProcessW failed: " << GetLastError() << " for " << program;
      return run;
    }
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    GetExitCodeProcess(process.hProcess, &run.exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  run.out = read_file(out_path);
  run.errors = read_file(err_path);
  std::error_code ignored;
  fs::remove(out_path, ignored);
  fs::remove(err_path, ignored);
  return run;
}

// "name\tvalue" lines (Windows line ends) as a map, and the names in order.
std::map<std::string, std::string> fields_of(const std::string& text, std::string& order) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    fields[line.substr(0, tab)] = line.substr(tab + 1);
    order += line.substr(0, tab) + ' ';
  }
  return fields;
}

TEST(ProbeResources, PrintsTheFiguresOfARunningProcess) {
  const auto pid = GetCurrentProcessId();
  const auto run = run_probe(L"resources " + std::to_wstring(pid));
  EXPECT_EQ(run.exit_code, 0u) << run.errors;
  EXPECT_EQ(run.errors, "");
  std::string order;
  const auto fields = fields_of(run.out, order);
  EXPECT_EQ(order, "pid gdi_objects user_objects handles working_set_bytes private_bytes ") << run.out;
  EXPECT_EQ(fields.at("pid"), std::to_string(pid));
  for (const auto& [name, value] : fields) {
    EXPECT_FALSE(value.empty()) << name;
    // Wine's GetGuiResources is a stub that says so: those two read "unavailable" there.
    const bool gui_count = name == "gdi_objects" || name == "user_objects";
    if (gui_count && value == "unavailable") continue;
    EXPECT_EQ(value.find_first_not_of("0123456789"), std::string::npos) << name << " = " << value;
  }
  // Every system, Wine's too, knows how much memory a running process has in use;
  // handles and private bytes are zero under Wine 8.
  PROCESS_MEMORY_COUNTERS mine{};
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &mine, sizeof mine));
  ASSERT_GT(mine.WorkingSetSize, 0u);
  EXPECT_GT(std::stoull(fields.at("working_set_bytes")), 0u);
}

TEST(ProbeResources, AProcessThatDoesNotExistFailsWithTheReason) {
  // Process ids are multiples of four well below this one.
  const auto run = run_probe(L"resources 4294967292");
  EXPECT_EQ(run.exit_code, 1u);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.errors.rfind("tessaron-probe: process 4294967292: OpenProcess failed (error ", 0), 0u) << run.errors;
}

TEST(ProbeResources, AnArgumentThatIsNotAProcessIdIsAUsageError) {
  const auto run = run_probe(L"resources notepad.exe");
  EXPECT_EQ(run.exit_code, 2u);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.errors, "tessaron-probe: not a process id: notepad.exe\r\n");
}

}  // namespace

// The core's operating-system services against the real Win32 API.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "core/files.h"
#include "core/group_id.h"
#include "core/log.h"
#include "core/os.h"

namespace tessaron {
namespace {

// Checks path lookup, random ids, logging and atomic writes on real Windows. module_path asks
// Windows directly, which gives an independent answer to compare executable_path with and a folder
// for the files written here. That folder is the executable's own, so it must be writable.
std::filesystem::path module_path() {
  wchar_t buffer[MAX_PATH * 4];
  const auto length = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
  return std::filesystem::path(std::wstring(buffer, length));
}

TEST(Win32Os, ExecutablePathIsThisTestProgram) {
  const auto path = executable_path();
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, module_path());
  EXPECT_EQ(path->filename(), "wine_core_tests.exe");
}

TEST(Win32Os, RandomGroupIdsComeFromTheSystemSource) {
  // The fixed 4 and the [89ab] digit are the version and variant marks of a random UUID.
  const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  const auto a = GroupId::random();
  const auto b = GroupId::random();
  EXPECT_TRUE(std::regex_match(a.text(), form)) << a.text();
  EXPECT_NE(a, b);
}

TEST(Win32Os, LogFileOpensNextToTheExecutable) {
  const auto log_file = module_path().parent_path() / "tessaron.log";
  // A log left by an earlier run must go first, or its line could be the one read below.
  std::filesystem::remove(log_file);
  ASSERT_EQ(log::init(log_file), log::Destination::File);
  log::info(log::kCore, "Tessaron starting");
  std::ifstream in(log_file);
  std::string line;
  std::getline(in, line);
  const std::regex layout(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{6}Z  INFO tessaron: Tessaron starting$)");
  EXPECT_TRUE(std::regex_match(line, layout)) << line;
}

TEST(Win32Os, AtomicWriteReplacesAnExistingFile) {
  // Rename over an existing file is what Windows refuses unless asked to replace.
  const auto file = module_path().parent_path() / "atomic-test.json";
  // The longer text goes first, so leftover bytes would show when the file is read back.
  ASSERT_TRUE(write_file_atomically(file, "[\n  first\n]").ok());
  const auto second = write_file_atomically(file, "[]");
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(read_utf8_file(file), "[]");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace tessaron

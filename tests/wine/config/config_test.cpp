// Configuration files beside a real Windows executable.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "config/app_config.h"
#include "config/config_writer.h"
#include "config/groups_file.h"
#include "config/problems.h"
#include "config/settings_form.h"
#include "core/win32/handles.h"

namespace tessaron {
namespace {

namespace fs = std::filesystem;

fs::path module_dir() {
  std::wstring buffer(32768, L'\0');
  buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
  return fs::path(buffer).parent_path();
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Win32Config, ProgramDirIsThisTestProgramsFolder) {
  EXPECT_EQ(program_dir(), module_dir());
  EXPECT_TRUE(fs::exists(program_dir() / "wine_config_tests.exe"));
  EXPECT_EQ(config_path(), module_dir() / "config.toml");
}

// Folders with names outside the ANSI code page must work as well as plain ones.
class Win32ConfigFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / (L"tessaron-\u00fcbung-\u2603-" + std::to_wstring(GetCurrentProcessId()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(Win32ConfigFiles, SavedSettingsLoadBackAndPatchesReplaceTheFile) {
  AppConfig config;
  config.shelf_width = 260;
  config.accent_color = "gold";
  config.hotkeys = {{"next_group", "Ctrl+Alt+Down"}};
  ASSERT_TRUE(save_config_in(dir_, make_settings_form(config)).ok());
  ASSERT_TRUE(save_config_in(dir_, make_settings_form(config)).ok());  // over an existing file
  ASSERT_TRUE(persist_dock_position_in(dir_, "top").ok());
  ASSERT_TRUE(persist_first_run_complete_in(dir_).ok());

  std::ostringstream errors;
  const auto loaded = load_config_from(dir_, errors);
  EXPECT_EQ(errors.str(), "");
  auto expected = config;
  expected.dock_position = "top";
  expected.first_run_complete = true;
  EXPECT_EQ(loaded, expected);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
}

TEST_F(Win32ConfigFiles, GroupsSurviveASaveAndLoad) {
  const std::vector<PersistedGroup> groups = {{"B\u00fcro", {"WINWORD.EXE", "excel.exe"}}, {"Empty", {}}};
  ASSERT_TRUE(save_groups_in(dir_, {{"old", {}}}).ok());
  ASSERT_TRUE(save_groups_in(dir_, groups).ok());
  std::ostringstream errors;
  EXPECT_EQ(load_groups_from(dir_, errors), groups);
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(read_file(dir_ / "groups.json"), *groups_json(groups));
}

// groups.json changes hands while the program runs: another program puts a
// new file in its place, or holds it open so it cannot be replaced. The file
// on disk always stays whole, and no temporary file is left beside it.
TEST_F(Win32ConfigFiles, AGroupsFileReplacedWhileRunningIsKeptWhole) {
  const std::vector<PersistedGroup> at_start = {{"Writing", {"notepad.exe"}}};
  const std::vector<PersistedGroup> at_quit = {{"Writing", {"notepad.exe"}}, {"Code", {"code.exe"}}};
  ASSERT_TRUE(save_groups_in(dir_, at_start).ok());
  ProblemReport problems(std::cerr);
  auto known = read_groups_from(dir_, problems).on_disk;

  // A new file renamed over it, as editors save.
  const std::string replacement = R"([{"name":"Mine","process_names":["mine.exe"]}])";
  { std::ofstream(dir_ / "edited.tmp", std::ios::binary) << replacement; }
  ASSERT_TRUE(MoveFileExW((dir_ / "edited.tmp").c_str(), (dir_ / "groups.json").c_str(), MOVEFILE_REPLACE_EXISTING));
  const auto saved = save_groups_over(dir_, at_quit, known);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(*saved, GroupsSave::KeptChangedFile);
  EXPECT_EQ(read_file(dir_ / "groups.json"), replacement);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
}

TEST_F(Win32ConfigFiles, AGroupsFileHeldOpenByAnotherProgramIsNotReplacedAndStaysWhole) {
  const std::vector<PersistedGroup> at_start = {{"Writing", {"notepad.exe"}}};
  const std::vector<PersistedGroup> at_quit = {{"Writing", {"notepad.exe"}}, {"Code", {"code.exe"}}};
  ASSERT_TRUE(save_groups_in(dir_, at_start).ok());
  const auto before = read_file(dir_ / "groups.json");
  ProblemReport problems(std::cerr);
  auto known = read_groups_from(dir_, problems).on_disk;

  {
    // Open for reading without sharing delete, as many editors and viewers do.
    const win32::UniqueKernelHandle held(CreateFileW((dir_ / "groups.json").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    const auto refused = save_groups_over(dir_, at_quit, known);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(read_file(dir_ / "groups.json"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
  }
  // Once it is let go, the next save goes through.
  const auto saved = save_groups_over(dir_, at_quit, known);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(*saved, GroupsSave::Saved);
  std::ostringstream errors;
  EXPECT_EQ(load_groups_from(dir_, errors), at_quit);
}

}  // namespace
}  // namespace tessaron

// Every writer of config.toml and groups.json with a failure injected at each
// step of the write: the old file stays byte for byte, no temporary file is
// left behind, and the failure is reported with the step's error.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "config/config_writer.h"
#include "config/groups_file.h"
#include "config/settings_form.h"
#include "core/fake/failing_file_system.h"
#include "core/log.h"
#include "temp_dir.h"

namespace tessaron {
namespace {

struct Writer {
  std::string name;
  std::string file;
  std::string old_bytes;
  // Runs the writer: nothing when it succeeded, otherwise the error line it
  // logged (or, for the writers whose caller logs, the error it returned).
  std::function<std::optional<std::string>(const std::filesystem::path&, FileSystem&, const log::Capture&)> run;
};

// The captured message that starts with `line`, or "(not logged)".
std::string logged(const log::Capture& capture, std::string_view line) {
  for (const auto& message : capture.messages()) {
    if (message.starts_with(line)) return message;
  }
  return "(not logged)";
}

std::vector<Writer> writers() {
  AppConfig changed;
  changed.shelf_width = 320;
  return {
      {"save_config", "config.toml", "# mine\r\nshelf_width = 180\r\n",
       [changed](const auto& dir, FileSystem& files, const log::Capture& capture) -> std::optional<std::string> {
         if (save_config_in(dir, make_settings_form(changed), files)) return std::nullopt;
         return logged(capture, "tessaron::shelf: Failed to save config e=");
       }},
      {"persist_first_run_complete", "config.toml", "shelf_width = 180\n[hotkeys]\nnext_group = \"Ctrl+N\"\n",
       [](const auto& dir, FileSystem& files, const log::Capture& capture) -> std::optional<std::string> {
         if (persist_first_run_complete_in(dir, files)) return std::nullopt;
         return logged(capture, "tessaron::shelf: Failed to persist first_run_complete e=");
       }},
      {"persist_dock_position", "config.toml", "# mine\ndock_position = \"left\"\n",
       [](const auto& dir, FileSystem& files, const log::Capture&) -> std::optional<std::string> {
         // The drag controller logs "Failed to persist dock_position" with this error.
         const auto result = persist_dock_position_in(dir, "top", files);
         if (result) return std::nullopt;
         return result.error();
       }},
      {"save_groups", "groups.json", "[[\"Mail\", [\"mail.exe\"]]]",
       [](const auto& dir, FileSystem& files, const log::Capture&) -> std::optional<std::string> {
         // The worker logs "Failed to save groups" with this error.
         const auto result = save_groups_in(dir, {{"Editors", {"notepad.exe"}}}, files);
         if (result) return std::nullopt;
         return result.error();
       }},
  };
}

class WriteFaults : public TempDirTest {
 protected:
  void fresh_directory_with(const Writer& writer) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    write(writer.file, writer.old_bytes);
  }
};

TEST_F(WriteFaults, EveryWriterKeepsTheOldFileAtEveryFailingStep) {
  for (const auto& writer : writers()) {
    for (const auto step : kEveryWriteStep) {
      SCOPED_TRACE(writer.name + " failing at " + std::string(step_name(step)));
      fresh_directory_with(writer);
      FailingFileSystem files(step);
      log::Capture capture;
      const auto error = writer.run(dir_, files, capture);
      ASSERT_TRUE(error.has_value()) << "the failure was reported as success";
      EXPECT_NE(error->find(files.message()), std::string::npos) << *error;
      EXPECT_EQ(read(writer.file), writer.old_bytes);
      EXPECT_EQ(file_count(), 1u) << "a temporary file was left behind";
    }
  }
}

TEST_F(WriteFaults, WithoutAFaultEveryWriterReplacesTheFile) {
  // The same writers on the real file system: what kept the files above was the fault.
  for (const auto& writer : writers()) {
    SCOPED_TRACE(writer.name);
    fresh_directory_with(writer);
    log::Capture capture;
    EXPECT_EQ(writer.run(dir_, real_file_system(), capture), std::nullopt);
    EXPECT_NE(read(writer.file), writer.old_bytes);
    EXPECT_EQ(file_count(), 1u);
  }
}

}  // namespace
}  // namespace tessaron

// A crash at each step of a save of groups.json: the process ends there, with
// no clean-up. What the next start finds must be a whole file, the one from
// before the save, and its first save must go through.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "config/groups_file.h"
#include "config/groups_writer.h"
#include "config/problems.h"
#include "core/fake/failing_file_system.h"
#include "core/log.h"
#include "temp_dir.h"

namespace tessaron {
namespace {

const std::vector<PersistedGroup> kGroupsBefore{{"Writing", {"editor.exe"}}, {"Notes", {"notepad.exe"}}};
const std::vector<PersistedGroup> kGroupsAfter{{"Writing", {"editor.exe", "notepad.exe"}}};
const std::string kEditedByHand = "[[\"Writing\", [\"editor.exe\"]]]\n";
const std::string kUnreadable = "[[\"Writing\", [\"editor.exe\"]\n";

struct Save {
  std::string name;
  // groups.json before the save, and what the program read at start.
  std::string on_disk;
  GroupsOnDisk known;
  // The save, through `files`.
  std::function<void(const std::filesystem::path&, GroupsOnDisk&, FileSystem&)> run;
};

std::vector<Save> saves() {
  const std::string written = *groups_json(kGroupsBefore);
  const auto after_an_edit = [](const std::filesystem::path& dir, GroupsOnDisk& known, FileSystem& files) {
    GroupsWriter writer(dir, known, files);
    (void)writer.write(*groups_json(kGroupsAfter));
  };
  const auto at_quit = [](const std::filesystem::path& dir, GroupsOnDisk& known, FileSystem& files) {
    (void)save_groups_over(dir, kGroupsAfter, known, files);
  };
  return {
      {"an edit's save", written, {written, false}, after_an_edit},
      // The file edited by hand since the start is first kept as groups.json.bak.
      {"an edit's save over a file edited by hand", kEditedByHand, {written, false}, after_an_edit},
      {"the save at Quit", written, {written, false}, at_quit},
      // A file that could not be read is kept as groups.json.bak first.
      {"the save at Quit over an unreadable file", kUnreadable, {kUnreadable, true}, at_quit},
  };
}

class CrashDuringSave : public TempDirTest {
 protected:
  void fresh_directory_with(const std::string& bytes) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    write("groups.json", bytes);
  }
  bool temporary_files_left() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      if (entry.path().extension() == ".tmp") return true;
    }
    return false;
  }
  log::Capture capture;
};

TEST_F(CrashDuringSave, TheNextStartFindsTheFileWholeAsItWasAndSavesOverIt) {
  for (const auto& save : saves()) {
    for (const auto step : kEveryWriteStep) {
      SCOPED_TRACE(save.name + ", crashing at " + std::string(step_name(step)));
      fresh_directory_with(save.on_disk);
      GroupsOnDisk known = save.known;
      FailingFileSystem files(step, Failure::Crash);
      EXPECT_THROW(save.run(dir_, known, files), ProcessEnded);

      // The next start: the file as it was before the save, read as it was then.
      EXPECT_EQ(read("groups.json"), save.on_disk);
      std::ostringstream errors;
      ProblemReport problems(errors);
      auto loaded = read_groups_from(dir_, problems);
      if (!save.known.unreadable) {
        EXPECT_TRUE(problems.problems().empty()) << errors.str();
        EXPECT_FALSE(loaded.groups.empty());
      }

      // Its first edit saves over whatever the crash left behind.
      GroupsWriter next(dir_, std::move(loaded.on_disk));
      const auto written = next.write(*groups_json(kGroupsAfter));
      EXPECT_EQ(written.error, std::nullopt);
      EXPECT_EQ(read("groups.json"), *groups_json(kGroupsAfter));
    }
  }
}

TEST_F(CrashDuringSave, WithoutACrashEverySaveReplacesTheFileAndLeavesNoTemporaryFile) {
  // The same saves on the real file system: what kept the file above was the crash.
  for (const auto& save : saves()) {
    SCOPED_TRACE(save.name);
    fresh_directory_with(save.on_disk);
    GroupsOnDisk known = save.known;
    save.run(dir_, known, real_file_system());
    EXPECT_EQ(read("groups.json"), *groups_json(kGroupsAfter));
    EXPECT_FALSE(temporary_files_left());
  }
}

}  // namespace
}  // namespace tessaron

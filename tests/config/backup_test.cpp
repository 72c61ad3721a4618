// What a save does to a file the person edited by hand.
#include "config/backup.h"

#include <gtest/gtest.h>

#include <sstream>

#include "config/config_writer.h"
#include "config/groups_file.h"
#include "core/log.h"
#include "temp_dir.h"

namespace tessaron {
namespace {

// log_ captures what is logged during the whole test. Tests that check the log of each table row
// declare a Capture of their own inside the loop.
class BackupTest : public TempDirTest {
 protected:
  log::Capture log_;
};

// Well-formed TOML, but shelf_width has the wrong type. That alone makes the whole file count as
// unreadable.
const std::string kBadConfig = "# my settings\nshelf_width = \"wide\"\naccent_color = \"red\"\n";
// Two marker bytes and seven characters of two bytes each make 16. Without the length the string
// would end at the first zero, after three bytes.
const std::string kUtf16Config("\xFF\xFE#\0 \0n\0o\0t\0e\0s\0", 16);

TEST_F(BackupTest, SettingsSaveKeepsAnUnreadableConfigByteForByte) {
  for (const auto& bytes : {kBadConfig, kUtf16Config}) {
    write("config.toml", bytes);
    // An older copy gives way to the new one, so config.toml.bak holds the file that this save
    // replaced.
    write("config.toml.bak", "an older copy");
    const auto form = make_settings_form(AppConfig{});

    ASSERT_TRUE(save_config_in(dir_, form).ok());

    EXPECT_EQ(read("config.toml.bak"), bytes);
    EXPECT_EQ(read("config.toml"), config_text(form));
    EXPECT_TRUE(log_.contains("tessaron: Kept the unreadable config.toml as config.toml.bak path=" +
                              path_text(dir_ / "config.toml.bak")));
  }
}

// No ConfigRecord is passed here, so the save cannot tell that the file was edited. Being readable
// is then enough for it to be replaced without a copy, comments included.
TEST_F(BackupTest, SettingsSaveReplacesAReadableConfigWithoutABackup) {
  write("config.toml", "# my notes\nshelf_width = 300\n");
  ASSERT_TRUE(save_config_in(dir_, make_settings_form(AppConfig{})).ok());
  EXPECT_FALSE(exists("config.toml.bak"));
  EXPECT_FALSE(log_.contains("Kept"));

  // With no file there is nothing to keep, and the save must not fail for want of one.
  std::filesystem::remove(dir_ / "config.toml");
  ASSERT_TRUE(save_config_in(dir_, make_settings_form(AppConfig{})).ok());
  EXPECT_FALSE(exists("config.toml.bak"));
}

TEST_F(BackupTest, SettingsSaveReplacesNothingWhenTheBackupCannotBeWritten) {
  write("config.toml", kBadConfig);
  // A directory with something in it cannot be replaced by a file, so writing the copy fails.
  std::filesystem::create_directories(dir_ / "config.toml.bak" / "in the way");
  EXPECT_FALSE(save_config_in(dir_, make_settings_form(AppConfig{})).ok());
  // The copy has to succeed before config.toml is touched. In the opposite order this failure
  // would lose the person's text.
  EXPECT_EQ(read("config.toml"), kBadConfig);
  EXPECT_TRUE(log_.contains("Failed to keep the unreadable config.toml as config.toml.bak e="));
  EXPECT_TRUE(log_.contains("Failed to save config e="));
}

// The program read config.toml at start; between then and Save the file may
// change by hand, by the program's own patches, or both.
TEST_F(BackupTest, SettingsSaveKeepsAConfigEditedSinceItWasRead) {
  const std::string at_start = "# mine\nshelf_width = 300\ndock_position = \"left\"\n";
  const std::string hand_edit =
      "# mine\nshelf_width = 320\ndock_position = \"left\"\n[hotkeys]\nswitch_group_12 = \"Ctrl+Alt+F12\"\n";
  // HandEdit writes the file behind the program's back. Snap and Welcome patch it and pass the
  // record along, which is how the program's own changes are told from the person's.
  enum class Step { HandEdit, Snap, Welcome };
  struct Case {
    const char* name;
    std::vector<Step> since_start;
    bool kept;  // the file before Save is config.toml.bak
  };
  // Patches alone never call for a copy, but a patch must not hide a hand edit made before it. The
  // row with an edit followed by a snap guards against a record that simply takes over the patched
  // file as known.
  const Case cases[] = {
      {"nothing changed", {}, false},
      {"a hand edit after start", {Step::HandEdit}, true},
      {"a snap patched it while the window was open", {Step::Snap}, false},
      {"the welcome's patch and a snap", {Step::Welcome, Step::Snap}, false},
      {"a hand edit, then a snap patched around it", {Step::HandEdit, Step::Snap}, true},
      {"a snap, then a hand edit", {Step::Snap, Step::HandEdit}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_ / "config.toml.bak");
    write("config.toml", at_start);
    // The same record has to go through the load, the patches and the save. Loading fills it with
    // what was read, and the later calls compare against it.
    ConfigRecord record;
    std::ostringstream errors;
    ProblemReport problems(errors);
    // The form is made from the file as it was at start. After a hand edit the save still writes
    // shelf_width 300, and the edited 320 survives only in the copy.
    const auto form = make_settings_form(load_config_from(dir_, problems, &record));
    for (const auto step : c.since_start) {
      switch (step) {
        case Step::HandEdit: write("config.toml", hand_edit); break;
        case Step::Snap: ASSERT_TRUE(persist_dock_position_in(dir_, "right", real_file_system(), &record)); break;
        case Step::Welcome: ASSERT_TRUE(persist_first_run_complete_in(dir_, real_file_system(), &record)); break;
      }
    }
    // Taken after all steps, because the copy must match the file just before the save. After an
    // edit and a snap, that is the edited text with its dock line already patched.
    const auto before_save = read("config.toml");
    log::Capture log;

    const auto saved = save_config_in(dir_, form, real_file_system(), &record);

    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(saved->kept_edited_copy, c.kept);
    EXPECT_EQ(read("config.toml"), config_text(form));
    EXPECT_EQ(exists("config.toml.bak"), c.kept);
    if (c.kept) {
      EXPECT_EQ(read("config.toml.bak"), before_save);
      EXPECT_TRUE(log.contains("tessaron: Kept the edited config.toml as config.toml.bak"));
    }
    // What Save wrote is now what the program knows: saving again keeps nothing.
    std::filesystem::remove(dir_ / "config.toml.bak");
    ASSERT_TRUE(save_config_in(dir_, form, real_file_system(), &record).ok());
    EXPECT_FALSE(exists("config.toml.bak"));
  }
}

const std::vector<PersistedGroup> kAutomatic = {{"notepad.exe", {"notepad.exe"}}};
// The comma after "code.exe" is not allowed in JSON, so the whole file is unreadable.
const std::string kTrailingComma = "[\n  {\"name\": \"Work\", \"process_names\": [\"code.exe\",]}\n]";
const std::string kWork = "[[\"Work\", [\"code.exe\"]]]";

// Reads groups.json as start-up does.
GroupsOnDisk read_at_start(const std::filesystem::path& dir) {
  // Error text goes to a local stream and is dropped. Callers need only the record of what was on
  // disk.
  std::ostringstream errors;
  ProblemReport problems(errors);
  return read_groups_from(dir, problems).on_disk;
}

TEST_F(BackupTest, QuitKeepsAnUnreadableGroupsFileOnceAndThenSavesAsUsual) {
  write("groups.json", kTrailingComma);
  write("groups.json.bak", "an older copy");
  auto known = read_at_start(dir_);
  EXPECT_TRUE(known.unreadable);

  // Not only the result counts: the call also updates `known`, and the second save below relies on
  // that to see the file as its own.
  const auto first = save_groups_over(dir_, kAutomatic, known);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(*first, GroupsSave::SavedKeepingBackup);
  EXPECT_EQ(read("groups.json.bak"), kTrailingComma);
  EXPECT_EQ(read("groups.json"), *groups_json(kAutomatic));
  EXPECT_TRUE(log_.contains("tessaron: Kept the unreadable groups.json as groups.json.bak"));

  // The file now holds what was written: a later save replaces it and leaves the copy alone.
  const auto second = save_groups_over(dir_, {}, known);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(*second, GroupsSave::Saved);
  EXPECT_EQ(read("groups.json"), "[]");
  EXPECT_EQ(read("groups.json.bak"), kTrailingComma);
}

// A settings save copies an edited file aside and then writes. This save leaves a changed file
// alone and gives up its own groups, with one warning and no copy.
TEST_F(BackupTest, QuitSavesOverAFileOnlyWhileItIsWhatWasRead) {
  struct Case {
    std::string_view name;
    std::optional<std::string> at_start;
    std::optional<std::string> at_quit;  // nothing: the file is gone
    GroupsSave outcome;
  };
  const Case cases[] = {
      {"readable and unchanged", kWork, kWork, GroupsSave::Saved},
      {"no file then and none now", std::nullopt, std::nullopt, GroupsSave::Saved},
      {"edited by hand", kWork, "[[\"Play\", [\"game.exe\"]]]", GroupsSave::KeptChangedFile},
      {"broken at start, mended by hand", kTrailingComma, kWork, GroupsSave::KeptChangedFile},
      {"written by hand while running", std::nullopt, kWork, GroupsSave::KeptChangedFile},
      {"removed by hand", kWork, std::nullopt, GroupsSave::KeptChangedFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_ / "groups.json");
    if (c.at_start) write("groups.json", *c.at_start);
    auto known = read_at_start(dir_);
    // Clears the file from the start of the row, so that an empty at_quit really means a missing
    // file.
    std::filesystem::remove(dir_ / "groups.json");
    if (c.at_quit) write("groups.json", *c.at_quit);
    log::Capture log;

    const auto saved = save_groups_over(dir_, kAutomatic, known);

    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(*saved, c.outcome);
    EXPECT_FALSE(exists("groups.json.bak"));
    if (c.outcome == GroupsSave::Saved) {
      EXPECT_EQ(read("groups.json"), *groups_json(kAutomatic));
      EXPECT_TRUE(log.lines().empty());
    } else {
      // A file that the person deleted must not come back.
      EXPECT_EQ(exists("groups.json"), c.at_quit.has_value());
      if (c.at_quit) {
        EXPECT_EQ(read("groups.json"), *c.at_quit);
      }
      ASSERT_EQ(log.lines().size(), 1u);
      // The level starts at character 28 and is padded to five characters, hence the space before
      // WARN.
      EXPECT_EQ(log.lines()[0].substr(28),
                " WARN tessaron: groups.json was changed since Tessaron read it; keeping it and not saving the groups "
                "path=" +
                    path_text(dir_ / "groups.json"));
    }
  }
}

TEST_F(BackupTest, QuitReplacesNothingWhenTheBackupCannotBeWritten) {
  write("groups.json", kTrailingComma);
  auto known = read_at_start(dir_);
  std::filesystem::create_directories(dir_ / "groups.json.bak" / "in the way");
  EXPECT_FALSE(save_groups_over(dir_, kAutomatic, known).ok());
  EXPECT_EQ(read("groups.json"), kTrailingComma);
  // The failed save must leave the record as it was, since the unreadable file is still in place.
  EXPECT_TRUE(known.unreadable);
}

}  // namespace
}  // namespace tessaron

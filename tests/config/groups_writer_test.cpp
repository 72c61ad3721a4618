// The worker's writes of groups.json: at once after an edit, keeping a copy of
// what the person wrote, and at Quit through the same record of the file.
#include "config/groups_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "config/problems.h"
#include "core/fake/failing_file_system.h"
#include "core/log.h"
#include "temp_dir.h"

namespace tessaron {
namespace {

// The first two are valid and use the pair form, so their bytes differ from the object form in
// kNew. kBroken has a trailing comma, which JSON does not allow.
const std::string kAtStart = "[[\"Work\", [\"code.exe\"]]]";
const std::string kByHand = "[[\"Play\", [\"game.exe\"]]]";
const std::string kBroken = "[[\"Work\", [\"code.exe\",]]]";
const std::string kNew = "[\n  {\n    \"name\": \"Mail\",\n    \"process_names\": []\n  }\n]";

class GroupsWriterTest : public TempDirTest {
 protected:
  // Builds the record a start would hold: the file's bytes and whether they were unreadable.
  // Messages go to a local stream and are dropped.
  GroupsOnDisk read_at_start() const {
    std::ostringstream errors;
    ProblemReport problems(errors);
    return read_groups_from(dir_, problems).on_disk;
  }
};

TEST_F(GroupsWriterTest, AWriteKeepsACopyOfAnyFileTheProgramDidNotWriteOrCouldNotRead) {
  // A copy is made when the bytes on disk differ from the record, or when the record says they
  // were unreadable. That is why kBroken is kept although it did not change, while a file removed
  // by hand leaves nothing to keep.
  const struct {
    std::string_view name;
    std::optional<std::string> at_start;
    std::optional<std::string> before_write;  // nothing: no file
    std::optional<std::string> kept;          // groups.json.bak afterwards
    std::string line;                         // the backup's log line, if any
  } cases[] = {
      {"unchanged since start", kAtStart, kAtStart, std::nullopt, ""},
      {"no file then and none now", std::nullopt, std::nullopt, std::nullopt, ""},
      {"edited by hand", kAtStart, kByHand, kByHand, "Kept the edited groups.json as groups.json.bak"},
      {"written by hand while running", std::nullopt, kByHand, kByHand,
       "Kept the edited groups.json as groups.json.bak"},
      {"removed by hand", kAtStart, std::nullopt, std::nullopt, ""},
      {"unreadable since start", kBroken, kBroken, kBroken, "Kept the unreadable groups.json as groups.json.bak"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one directory, so what the previous one left must go first.
    std::filesystem::remove(dir_ / "groups.json");
    std::filesystem::remove(dir_ / "groups.json.bak");
    if (c.at_start) write("groups.json", *c.at_start);
    GroupsWriter writer(dir_, read_at_start());
    // The writer already holds its record by now. Changing the file after this point is what
    // stands for a hand edit made while the program runs.
    std::filesystem::remove(dir_ / "groups.json");
    if (c.before_write) write("groups.json", *c.before_write);
    log::Capture log;

    const auto written = writer.write(kNew);

    EXPECT_EQ(written.error, std::nullopt);
    // The bytes found just before the write, or nothing when there was no file.
    EXPECT_EQ(written.replaced, c.before_write);
    EXPECT_EQ(read("groups.json"), kNew);
    EXPECT_EQ(exists("groups.json.bak"), c.kept.has_value());
    if (c.kept) {
      EXPECT_EQ(read("groups.json.bak"), *c.kept);
    }
    EXPECT_EQ(written.backup_note, c.line.empty() ? std::nullopt : std::optional<std::string>(c.line));
    // For a case without a line this searches for " path=" alone, so no message with a path may
    // have been logged.
    EXPECT_EQ(log.contains(c.line + " path="), !c.line.empty());
    // The record moves on to the written bytes; otherwise the next write would take the program's
    // own file for a hand edit.
    EXPECT_EQ(writer.known(), (GroupsOnDisk{kNew, false}));
  }
}

TEST_F(GroupsWriterTest, AFailedWriteLeavesTheFileAndTheRecordAsTheyWere) {
  for (const auto step : {WriteStep::Create, WriteStep::Write, WriteStep::Flush, WriteStep::Close, WriteStep::Rename,
                          WriteStep::DiskFull}) {
    SCOPED_TRACE(step_name(step));
    write("groups.json", kAtStart);
    FailingFileSystem failing(step);
    GroupsWriter writer(dir_, read_at_start(), failing);

    const auto written = writer.write(kNew);

    ASSERT_TRUE(written.error.has_value());
    // rfind from position 0 tests for a prefix; more text may follow the message.
    EXPECT_EQ(written.error->rfind(failing.message(), 0), 0u) << *written.error;
    EXPECT_EQ(written.replaced, kAtStart);
    EXPECT_EQ(read("groups.json"), kAtStart);
    EXPECT_EQ(file_count(), 1u);  // no temporary file, no copy
    // The record must still match the untouched file. Had it moved to kNew, the next write would
    // see a difference and keep a needless copy.
    EXPECT_EQ(writer.known(), (GroupsOnDisk{kAtStart, false}));
  }
}

TEST_F(GroupsWriterTest, WhenTheCopyCannotBeMadeTheEditedFileIsLeftAlone) {
  write("groups.json", kAtStart);
  GroupsWriter writer(dir_, read_at_start());
  write("groups.json", kByHand);
  // A directory that is not empty stands where the copy should go, so the copy cannot be put
  // there.
  std::filesystem::create_directories(dir_ / "groups.json.bak" / "in the way");

  const auto written = writer.write(kNew);

  EXPECT_TRUE(written.error.has_value());
  EXPECT_EQ(written.backup_note, std::nullopt);
  // The copy has to succeed before the file is replaced, or the only version of the edit would be
  // lost.
  EXPECT_EQ(read("groups.json"), kByHand);
}

TEST_F(GroupsWriterTest, QuitSavesOverTheProgramsOwnWriteButNotOverAHandEditMadeAfterIt) {
  write("groups.json", kAtStart);
  GroupsWriter writer(dir_, read_at_start());
  ASSERT_EQ(writer.write(kNew).error, std::nullopt);
  const std::vector<PersistedGroup> at_quit = {{"Code", {"code.exe"}}};

  // The earlier write set the record to kNew, which is also on disk, so this counts as the
  // program's own file and may be replaced.
  const auto saved = writer.save_at_quit(at_quit);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(*saved, GroupsSave::Saved);
  EXPECT_EQ(read("groups.json"), *groups_json(at_quit));

  write("groups.json", kByHand);
  const auto refused = writer.save_at_quit({});
  // Refusing is a normal result and not an error. Unlike write(), which keeps a copy and goes on,
  // the save at Quit leaves the changed file in place.
  ASSERT_TRUE(refused.ok());
  EXPECT_EQ(*refused, GroupsSave::KeptChangedFile);
  EXPECT_EQ(read("groups.json"), kByHand);
}

}  // namespace
}  // namespace tessaron

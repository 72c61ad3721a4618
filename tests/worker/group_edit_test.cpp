// Edits of the groups sent by the shelf: applied on the worker's thread, shown
// at once, written to groups.json at once and undone, file bytes and all.
#include <gtest/gtest.h>

#include <sstream>

#include "config/groups_file.h"
#include "config/problems.h"
#include "worker_fixture.h"

namespace tessaron::worker_test {
namespace {

// As a person might write it: not the program's own layout.
const std::string kHandWritten = "[[\"Writing\", [\"editor.exe\"]]]\n";
// Has one executable more than kHandWritten, so the tests can tell whose bytes are in the file.
// The worker never takes wordpad.exe into its groups while it runs.
const std::string kEditedWhileRunning = "[[\"Writing\", [\"editor.exe\", \"wordpad.exe\"]]]\n";

// Runs edits through a real worker over a scratch folder. A test calls start_over first, then
// sends commands with send_between_polls and compares the snapshots, the balloons, the log and the
// bytes of groups.json.
class WorkerGroupEditTest : public WorkerTest {
 protected:
  // Started over groups.json holding `at_start` (none: no file), read as
  // start-up reads it, with the first poll done and its snapshot taken.
  void start_over(const std::optional<std::string>& at_start) {
    // With no value the file is left absent, which is a different start from an empty file.
    if (at_start) dir.write("groups.json", *at_start);
    std::ostringstream errors;
    ProblemReport problems(errors);
    auto loaded = read_groups_from(dir.path(), problems);
    persisted = loaded.groups;
    // What was read from disk goes along with the folder. The tests count on it twice: undo gives
    // back the exact bytes, and a file that differs from it is kept as a copy before a write.
    groups_file.emplace(dir.path(), std::move(loaded.on_disk), files);
    open_shelf();
    start();
    poll();
    // The ids are read only after the poll: notepad.exe is not in kHandWritten, so its group comes
    // from the window that the poll finds.
    writing = group_of(editor).id;
    notes = group_of(notepad).id;
  }

  // The shelf sends the command between polls; the worker takes it when it arrives.
  std::vector<InboxMessage> send_between_polls(WorkerCommand command) {
    // The command is sent while the worker is inside wait_for_next_poll, so the test covers waking
    // up for a command and not just picking it up at a poll. The final drain empties the inbox, so
    // each call returns only what its own command caused.
    waker.arrive_after(10ms, [this, command] { commands->send(command); });
    worker->wait_for_next_poll();
    return drain();
  }

  // Other kinds of message are passed over, so a test that needs complete silence checks the
  // drained list itself.
  std::vector<UpdateGroups> snapshots(const std::vector<InboxMessage>& messages) const {
    std::vector<UpdateGroups> found;
    for (const auto& message : messages) {
      if (const auto* update = std::get_if<UpdateGroups>(&message)) found.push_back(*update);
    }
    return found;
  }

  // Takes the balloons out of the queue: a second call returns only those shown since the first.
  std::vector<TrayBalloon> shown_balloons() {
    std::vector<TrayBalloon> shown;
    for (auto r = balloons->try_receive(); r.status == ReceiveStatus::Item; r = balloons->try_receive()) {
      shown.push_back(*r.item);
    }
    return shown;
  }

  // The program's own layout for these groups, which the file must match byte for byte.
  std::string bytes_of(const std::vector<PersistedGroup>& groups) const { return *groups_json(groups); }

  const ScratchDirectory dir;
  // Setting failing makes that step of a write fail and resetting it lets writes through again;
  // failure chooses a crash in place of an error.
  SwitchableFileSystem files;
  // Both ids are filled in by start_over and mean nothing before it.
  GroupId writing;
  GroupId notes;
};

TEST_F(WorkerGroupEditTest, AnEditFromTheShelfIsAppliedShownAtOnceAndWritten) {
  start_over(kHandWritten);

  const auto sent = snapshots(send_between_polls(GroupEdit{MoveExecutable{notes, "notepad.exe", writing}}));

  EXPECT_EQ(worker->poll_count(), 1u);  // no poll was needed
  ASSERT_EQ(sent.size(), 1u);
  const UpdateGroups& update = sent[0];
  // notepad.exe was the only executable in its group, so moving it away removes that group and one
  // remains.
  ASSERT_EQ(update.groups.size(), 1u);
  EXPECT_EQ(update.groups[0].id, writing);
  EXPECT_EQ(update.groups[0].name, "Writing");
  EXPECT_EQ(update.groups[0].process_names, (std::vector<std::string>{"editor.exe", "notepad.exe"}));
  std::vector<std::pair<WindowHandle, std::string>> rows;
  for (const auto& entry : update.groups[0].windows) rows.emplace_back(entry.hwnd, entry.process_name);
  EXPECT_EQ(rows,
            (std::vector<std::pair<WindowHandle, std::string>>{{editor, "editor.exe"}, {notepad, "notepad.exe"}}));
  EXPECT_EQ(update.undoable_edit, "Moved notepad.exe to Writing");
  EXPECT_EQ(update.edit_count, 1u);

  EXPECT_EQ(dir.read("groups.json"), bytes_of({{"Writing", {"editor.exe", "notepad.exe"}}}));
  // The file still held what start-up had read, so there was no hand edit to keep.
  EXPECT_EQ(dir.read("groups.json.bak"), std::nullopt);
  EXPECT_TRUE(capture.contains("tessaron: [groups] Moved notepad.exe to Writing"));
  EXPECT_TRUE(shown_balloons().empty());
}

TEST_F(WorkerGroupEditTest, UndoPutsBackTheGroupsAndTheFilesBytesNewestFirst) {
  start_over(kHandWritten);
  const auto ids_at_start = std::vector<GroupId>{writing, notes};
  send_between_polls(GroupEdit{MoveExecutable{notes, "notepad.exe", writing}});
  // Kept as raw bytes, because undoing the rename must restore exactly this file.
  const auto after_move = dir.read("groups.json");
  send_between_polls(GroupEdit{RenameGroup{writing, "Work"}});
  EXPECT_EQ(dir.read("groups.json"), bytes_of({{"Work", {"editor.exe", "notepad.exe"}}}));

  auto sent = snapshots(send_between_polls(UndoGroupEdit{}));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].undoable_edit, "Moved notepad.exe to Writing");
  // The count goes up on an undo as well: two edits and one undo make 3.
  EXPECT_EQ(sent[0].edit_count, 3u);
  EXPECT_EQ(dir.read("groups.json"), after_move);
  EXPECT_TRUE(capture.contains("tessaron: [groups] Undid: Renamed Writing to Work"));

  sent = snapshots(send_between_polls(UndoGroupEdit{}));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].undoable_edit, std::nullopt);
  // The text is not in the program's layout, so this match shows that the old bytes came back and
  // that the groups were not merely written out again.
  EXPECT_EQ(dir.read("groups.json"), kHandWritten);
  std::vector<GroupId> ids;
  for (const auto& group : sent[0].groups) ids.push_back(group.id);
  // The move had removed the notes group. Undo brings it back under its old id and in its old
  // place, so ids held from before still work.
  EXPECT_EQ(ids, ids_at_start);
  EXPECT_EQ(group_of(notepad).name, "notepad.exe");
  EXPECT_TRUE(capture.contains("tessaron: [groups] Undid: Moved notepad.exe to Writing"));

  // Nothing left: nothing changes, nothing is sent or written.
  EXPECT_TRUE(send_between_polls(UndoGroupEdit{}).empty());
  EXPECT_TRUE(capture.contains("tessaron: [groups] Nothing to undo"));
  EXPECT_EQ(dir.read("groups.json"), kHandWritten);
}

TEST_F(WorkerGroupEditTest, WithoutAFileAtStartUndoWritesTheRestoredGroupsInTheProgramsLayout) {
  start_over(std::nullopt);
  // Taken before the merge, since the edit changes the tracker these groups are read from.
  const auto at_start = persisted_groups(worker->tracker());
  ASSERT_EQ(at_start.size(), 2u);
  send_between_polls(GroupEdit{MergeGroups{notes, writing}});
  // The merged group keeps the name of the target, the second id. With no file to name it, that
  // group is called after its executable, editor.exe.
  EXPECT_EQ(dir.read("groups.json"), bytes_of({{"editor.exe", {"editor.exe", "notepad.exe"}}}));
  send_between_polls(UndoGroupEdit{});
  // There were no earlier bytes to put back, so the undo leaves a file with the restored groups
  // and does not delete it.
  EXPECT_EQ(dir.read("groups.json"), bytes_of(at_start));
}

TEST_F(WorkerGroupEditTest, AFileEditedByHandWhileRunningIsKeptAsBakBeforeTheWrite) {
  start_over(kHandWritten);
  // Written behind the worker's back: its groups still come from kHandWritten, and only the file
  // differs.
  dir.write("groups.json", kEditedWhileRunning);

  send_between_polls(GroupEdit{RenameGroup{writing, "Work"}});

  EXPECT_EQ(dir.read("groups.json.bak"), kEditedWhileRunning);
  // The write comes from the worker's own groups, so the wordpad.exe added by hand is in the copy
  // and not here. The group found by polling is saved too, although the file never named it.
  EXPECT_EQ(dir.read("groups.json"), bytes_of({{"Work", {"editor.exe"}}, {"notepad.exe", {"notepad.exe"}}}));
  EXPECT_TRUE(capture.contains("tessaron: Kept the edited groups.json as groups.json.bak path=" +
                               path_text(dir.path() / "groups.json.bak")));
  const auto shown = shown_balloons();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Tessaron kept a copy of groups.json");
  // rfind with start 0 can match only at position 0, which makes this a test of the prefix.
  EXPECT_EQ(shown[0].text.rfind("Kept the edited groups.json as groups.json.bak. ", 0), 0u) << shown[0].text;

  // The file now holds the program's own write: the next edit keeps no copy.
  send_between_polls(GroupEdit{NudgeGroup{writing, GroupStep::Down}});
  EXPECT_TRUE(shown_balloons().empty());
  EXPECT_EQ(dir.read("groups.json.bak"), kEditedWhileRunning);

  // Undoing both gives back the person's edit itself.
  send_between_polls(UndoGroupEdit{});
  // The first undo reverses the nudge and the second the rename. The rename remembered the bytes
  // it found on disk, so the result is the hand edit and not the older text from start-up.
  send_between_polls(UndoGroupEdit{});
  EXPECT_EQ(dir.read("groups.json"), kEditedWhileRunning);
}

TEST_F(WorkerGroupEditTest, AFailedWriteIsReportedTheFileKeptAndTheEditStays) {
  start_over(kHandWritten);
  // Failing at the rename also lets the test check that no groups.json.tmp is left behind.
  files.failing = WriteStep::Rename;

  const auto sent = snapshots(send_between_polls(GroupEdit{RenameGroup{writing, "Work"}}));

  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].undoable_edit, "Renamed Writing to Work");
  // A failed save does not roll the edit back: the tracker has the new name while the file has the
  // old one.
  EXPECT_EQ(group_of(editor).name, "Work");
  EXPECT_EQ(dir.read("groups.json"), kHandWritten);
  EXPECT_EQ(dir.read("groups.json.tmp"), std::nullopt);
  const std::string error = "Permission denied: " + path_text(dir.path() / "groups.json");
  EXPECT_TRUE(capture.contains("tessaron: [groups] Failed to write groups.json e=" + error));
  const auto shown = shown_balloons();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Tessaron could not save the groups");
  EXPECT_NE(shown[0].text.find(error), std::string::npos) << shown[0].text;

  // The file is still what the program knows, so Quit saves the edit.
  files.failing.reset();
  // Writes must work again before this, because the poll that takes Quit also does the save.
  tray->send(TrayCommand::Quit);
  poll();
  EXPECT_EQ(dir.read("groups.json"), bytes_of({{"Work", {"editor.exe"}}, {"notepad.exe", {"notepad.exe"}}}));
}

// The process crashes at a step of an edit's save: that edit alone is lost,
// and the next start reads the edits before it from a whole file.
class WorkerCrashDuringAnEditsSave : public WorkerGroupEditTest, public ::testing::WithParamInterface<WriteStep> {};

// The first two edits are saved normally and only the third meets the failing step, so the file
// has a known good state to fall back to. Reading it with read_groups_from, without the worker,
// does what the next start does, and an empty problem list shows that the file is whole.
TEST_P(WorkerCrashDuringAnEditsSave, LosesThatEditAlone) {
  start_over(kHandWritten);
  send_between_polls(GroupEdit{MoveExecutable{notes, "notepad.exe", writing}});
  send_between_polls(GroupEdit{RenameGroup{writing, "Work"}});
  const auto two_edits = dir.read("groups.json");

  files.failing = GetParam();
  files.failure = Failure::Crash;
  // The crash is played by an exception that leaves the worker's wait, so nothing after the
  // failing step runs.
  EXPECT_THROW(send_between_polls(GroupEdit{RenameGroup{writing, "Mail"}}), ProcessEnded);

  EXPECT_EQ(dir.read("groups.json"), two_edits);
  std::ostringstream errors;
  ProblemReport problems(errors);
  const auto next_start = read_groups_from(dir.path(), problems);
  EXPECT_TRUE(problems.problems().empty()) << errors.str();
  EXPECT_EQ(next_start.groups, (std::vector<PersistedGroup>{{"Work", {"editor.exe", "notepad.exe"}}}));
}

INSTANTIATE_TEST_SUITE_P(AtEveryStep, WorkerCrashDuringAnEditsSave, ::testing::ValuesIn(kEveryWriteStep),
                         [](const auto& info) {
                           // googletest allows no spaces in the names of parameterized tests, so
                           // they are taken out of the step's name.
                           std::string name(step_name(info.param));
                           std::erase(name, ' ');
                           return name;
                         });

TEST_F(WorkerGroupEditTest, AnEditThatChangesNothingIsLoggedAndNeitherShownNorWrittenNorRemembered) {
  start_over(kHandWritten);
  const GroupId gone = GroupId::from_random_bytes({0xEE});
  // The cases share one worker, which works because none of them changes it. The rename to "
  // Writing " counts as already so because the spaces around a name are dropped before the
  // comparison.
  const struct {
    const char* name;
    GroupEdit edit;
    std::string line;
  } cases[] = {
      {"the group is gone", MergeGroups{gone, writing},
       "tessaron: [groups] Nothing changed: the group is gone edit=merge"},
      {"the executable left the group", MoveExecutable{writing, "notepad.exe", notes},
       "tessaron: [groups] Nothing changed: the group no longer holds that executable edit=move executable"},
      {"already so", RenameGroup{writing, " Writing "},
       "tessaron: [groups] Nothing changed: the groups already are that way edit=rename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(send_between_polls(c.edit).empty());
    EXPECT_TRUE(capture.contains(c.line));
  }
  EXPECT_EQ(dir.read("groups.json"), kHandWritten);
  // Had one of the cases been remembered, this undo would have found it and sent a snapshot.
  EXPECT_TRUE(send_between_polls(UndoGroupEdit{}).empty());
  EXPECT_TRUE(capture.contains("tessaron: [groups] Nothing to undo"));
}

TEST(EditBalloons, ALongErrorIsShortenedSoTheWholeNoteFitsTheBalloon) {
  const std::string tail = ". The shelf keeps the edit; the next edit or Quit saves it again.";
  // 3 + 300 + 12 = 315 characters, so the path alone is longer than the balloon's text may be.
  const std::string path = "C:\\" + std::string(300, 'x') + "\\groups.json";
  const auto balloon = failed_write_balloon("Permission denied: " + path);
  // A Windows balloon has room for 256 UTF-16 units including the closing zero, which leaves 255.
  EXPECT_LE(balloon.text.size(), 255u);  // ASCII: one UTF-16 unit per byte
  EXPECT_TRUE(balloon.text.starts_with("Could not write groups.json: Permission denied: C:\\xxx")) << balloon.text;
  // The cut falls within the error, inside the run of x, and the advice after it stays whole.
  EXPECT_TRUE(balloon.text.ends_with("xxx..." + tail)) << balloon.text;
  EXPECT_EQ(failed_write_balloon("disk full").text, "Could not write groups.json: disk full" + tail);
}

}  // namespace
}  // namespace tessaron::worker_test

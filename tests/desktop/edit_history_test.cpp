// What an undo puts back when the desktop or the person moved on after the
// edit, and how many edits are remembered.
#include "desktop/edit_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "desktop/grouping.h"
#include "edit_fixture.h"

namespace tessaron {
namespace {

using namespace testing::edits;

// The small tracker after `edit`, then `since`, then the undo of the edit.
std::string undone(const std::function<EditOutcome(WindowTracker&)>& edit,
                   const std::function<void(WindowTracker&)>& since) {
  WindowTracker tracker = small_tracker();
  // The restore compares the state before and after the edit with the present one, so it can tell
  // what the edit changed from what came later. Both snapshots therefore have to be taken before
  // `since` runs.
  const GroupArrangement before = arrangement_of(tracker);
  // No layout reads like this text, so a case whose edit is refused fails with a clear message
  // instead of passing by accident.
  if (!std::holds_alternative<Edited>(edit(tracker))) return "the edit changed nothing";
  const GroupArrangement after = arrangement_of(tracker);
  since(tracker);
  // Ids from 200 keep groups made by the undo apart from those made by the edit (100 on) or since
  // it (50 on).
  restore_arrangement(tracker, before, after, ids_from(200));
  return layout(tracker);
}

// Notepad lists only this executable, so the move removes the whole group and the undo has to
// bring it back with its old id, place and activity.
EditOutcome move_notepad_to_work(WindowTracker& tracker) {
  return move_executable(tracker, kNotepad, "notepad.exe", kWork);
}

TEST(EditHistory, WindowsThatCameAndWentSinceTheEditAreFiledIntoTheRestoredGroups) {
  const auto since = [](WindowTracker& tracker) {
    // Window 22 is in the snapshot taken before the edit, yet it must not come back, because it
    // has closed. Window 13 goes to Notepad, since the undo lists notepad.exe there again.
    const std::vector<WindowChange> changes = {
        Added{testing::info("another notepad", "notepad.exe", 13)},  // filed into Work, which lists it now
        Removed{22},
        Added{testing::info("a picture", "paint.exe", 41)},  // a program new since the edit
        Added{testing::info("more code", "code.exe", 24)},
    };
    apply_changes(tracker, changes, ids_from(50));
  };
  // The paint.exe group is in neither snapshot, so it keeps its id 50 and stands after the
  // restored groups.
  EXPECT_EQ(undone(move_notepad_to_work, since),
            "*Notepad#1(notepad.exe){11,12,13} Work#2(code.exe,regedit.exe){21,23,24} !mine.exe#3(mine.exe){31} "
            "paint.exe#50(paint.exe){41}");
}

TEST(EditHistory, AGroupMadeSinceTheEditForAnExecutableTheUndoListsGivesUpItsWindows) {
  // Took regedit.exe out of Work, then closed its window and opened another:
  // the undo gives regedit.exe back to Work, with its new window.
  const auto since = [](WindowTracker& tracker) {
    apply_changes(tracker, std::vector<WindowChange>{Removed{22}, Added{testing::info("r", "regedit.exe", 25)}},
                  ids_from(50));
  };
  // Neither id 100 nor id 50 is left in the result: once regedit.exe belongs to Work again, no
  // separate group for it remains.
  EXPECT_EQ(
      undone([](WindowTracker& t) { return split_out_executable(t, kWork, "regedit.exe", ids_from(100)); }, since),
      "*Notepad#1(notepad.exe){11,12} Work#2(code.exe,regedit.exe){21,23,25} !mine.exe#3(mine.exe){31}");
}

TEST(EditHistory, TheActiveGroupAndTheNewsGoBackOnlyWhileTheyAreWhatTheEditLeft) {
  const auto merge_notepad_into_work = [](WindowTracker& t) { return merge_groups(t, kNotepad, kWork); };
  const auto merge_mine_into_work = [](WindowTracker& t) { return merge_groups(t, kMine, kWork); };
  // A rename touches neither activity nor news, so any difference in those marks comes from
  // `since` alone.
  const auto rename_work = [](WindowTracker& t) { return rename_group(t, kWork, "Jobs"); };
  const struct {
    std::string_view name;
    std::function<EditOutcome(WindowTracker&)> edit;
    std::function<void(WindowTracker&)> since;
    std::string undone;
  } cases[] = {
      {"nothing since: Notepad is active again", merge_notepad_into_work, [](WindowTracker&) {},
       "*Notepad#1(notepad.exe){11,12} Work#2(code.exe,regedit.exe){21,22,23} !mine.exe#3(mine.exe){31}"},
      {"a switch since stands", merge_notepad_into_work,
       [](WindowTracker& t) {
         // The merge left Work active. Mine is active by the time of the undo, so the undo must
         // not hand activity back to Notepad.
         t.active_group = kMine;
         t.unread[kMine] = false;
       },
       "Notepad#1(notepad.exe){11,12} Work#2(code.exe,regedit.exe){21,22,23} *mine.exe#3(mine.exe){31}"},
      {"the news the merge handed over goes back", merge_mine_into_work, [](WindowTracker&) {},
       "*Notepad#1(notepad.exe){11,12} Work#2(code.exe,regedit.exe){21,22,23} !mine.exe#3(mine.exe){31}"},
      {"news since stands", rename_work,
       [](WindowTracker& t) {
         // Work is not the active group, so a changed title in window 21 makes it unread; the undo
         // of the rename keeps that mark.
         apply_changes(t, std::vector<WindowChange>{TitleChanged{21, "changed"}}, ids_from(50));
       },
       "*Notepad#1(notepad.exe){11,12} !Work#2(code.exe,regedit.exe){21,22,23} !mine.exe#3(mine.exe){31}"},
      {"news seen since stays seen", rename_work, [](WindowTracker& t) { t.unread[kMine] = false; },
       "*Notepad#1(notepad.exe){11,12} Work#2(code.exe,regedit.exe){21,22,23} mine.exe#3(mine.exe){31}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(undone(c.edit, c.since), c.undone);
  }
}

TEST(EditHistory, KeepsTheTwentyNewestEditsAndGivesThemBackNewestFirst) {
  EditHistory history;
  EXPECT_EQ(history.newest_description(), std::nullopt);
  EXPECT_FALSE(history.take_newest().has_value());
  // 25 edits are more than the history holds, so the oldest must drop out as newer ones arrive.
  for (int i = 1; i <= 25; ++i) history.record({"edit " + std::to_string(i), {}, {}, std::nullopt});
  EXPECT_EQ(history.newest_description(), "edit 25");
  std::vector<std::string> taken;
  while (auto step = history.take_newest()) taken.push_back(step->description);
  std::vector<std::string> expected;
  // With a depth of 20 this expects edits 25 down to 6. The cast keeps the loop's arithmetic in
  // int.
  for (int i = 25; i > 25 - static_cast<int>(EditHistory::kDepth); --i) expected.push_back("edit " + std::to_string(i));
  EXPECT_EQ(taken, expected);
  EXPECT_EQ(history.newest_description(), std::nullopt);
}

}  // namespace
}  // namespace tessaron

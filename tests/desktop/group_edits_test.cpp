// The edits of the groups, each over the same small tracker, and their undo.
#include "desktop/group_edits.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/edit_history.h"
#include "desktop/group_switching.h"
#include "edit_fixture.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

using namespace testing::edits;

// One row of an edit table. The expected strings are compared whole, so a row fixes the order of
// groups and windows, the ids, the executables, the active mark and the unread marks together.
// Rows whose edit is refused leave `after` empty, because `check` does not read it for them.
struct Case {
  std::string_view name;
  // The id source is passed to every edit so that all rows share one signature; only splitting and
  // dissolving make groups and use it.
  std::function<EditOutcome(WindowTracker&, const GroupIdSource&)> edit;
  // "Edited: DESCRIPTION" or "Unchanged: REASON".
  std::string outcome;
  // The groups afterwards, as `layout` writes them; unchanged edits leave them as they were.
  std::string after;
  // Changes the small tracker before the edit; none: it is used as it is.
  std::function<void(WindowTracker&)> prepare = nullptr;
};

// Applies each case to a fresh small tracker, then undoes what it did: the
// undo must give back exactly the groups, windows, activity and news before it.
void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tracker for each row keeps one edit from becoming the starting point of the next.
    WindowTracker tracker = small_tracker();
    // This runs before the snapshot and the text are taken, so the state the undo must reach
    // includes the row's own changes.
    if (c.prepare) c.prepare(tracker);
    const std::string original = layout(tracker);
    // The snapshot has to come before the edit, since it is what the undo goes back to.
    const GroupArrangement before = arrangement_of(tracker);

    // The small tracker uses ids 1 to 3, so groups made by the edit stand out as #100, #101 and so
    // on.
    const EditOutcome outcome = c.edit(tracker, ids_from(100));

    EXPECT_EQ(outcome_text(outcome), c.outcome);
    // A refused edit must leave the groups, activity and news alone. There is nothing to undo, so
    // the row ends here.
    if (std::holds_alternative<Unchanged>(outcome)) {
      EXPECT_EQ(layout(tracker), original);
      continue;
    }
    EXPECT_EQ(layout(tracker), c.after);
    // The second snapshot is taken at once, with nothing happening in between, so the undo has to
    // give back everything. A group it made anew would show an id from 200 on and fail the
    // comparison below.
    restore_arrangement(tracker, before, arrangement_of(tracker), ids_from(200));
    EXPECT_EQ(layout(tracker), original);
  }
}

// The expected strings in the tables are written against this layout. When many rows fail
// together, look here first: the fixture has probably changed.
TEST(GroupEdits, TheSmallTrackerReadsAsExpected) {
  // The starting point of every table below.
  EXPECT_EQ(layout(small_tracker()), kStart);
}

TEST(GroupEdits, MergeMovesTheDraggedGroupsExecutablesAndWindowsIntoTheTarget) {
  // The target keeps its name and id, and what it receives goes after what it has: Notepad into
  // Work gives the windows 21, 22, 23 and then 11, 12. If the dragged group was active, the target
  // becomes active. Unread news goes along unless the target is the active group, whose windows
  // are already in view.
  check({
      {"the active group into another: the target becomes active",
       [](auto& t, auto&) { return merge_groups(t, kNotepad, kWork); }, "Edited: Merged Notepad into Work",
       "*Work#2(code.exe,regedit.exe,notepad.exe){21,22,23,11,12} !mine.exe#3(mine.exe){31}"},
      {"an unread group into the active one: news in view is no news",
       [](auto& t, auto&) { return merge_groups(t, kMine, kNotepad); }, "Edited: Merged mine.exe into Notepad",
       "*Notepad#1(notepad.exe,mine.exe){11,12,31} Work#2(code.exe,regedit.exe){21,22,23}"},
      {"an unread group into another: the news goes along",
       [](auto& t, auto&) { return merge_groups(t, kMine, kWork); }, "Edited: Merged mine.exe into Work",
       "*Notepad#1(notepad.exe){11,12} !Work#2(code.exe,regedit.exe,mine.exe){21,22,23,31}"},
      {"forward: the target keeps its place", [](auto& t, auto&) { return merge_groups(t, kWork, kMine); },
       "Edited: Merged Work into mine.exe",
       "*Notepad#1(notepad.exe){11,12} !mine.exe#3(mine.exe,code.exe,regedit.exe){31,21,22,23}"},
      {"into itself", [](auto& t, auto&) { return merge_groups(t, kWork, kWork); },
       "Unchanged: the groups already are that way", ""},
      {"the dragged group is gone", [](auto& t, auto&) { return merge_groups(t, kGone, kWork); },
       "Unchanged: the group is gone", ""},
      {"the target is gone", [](auto& t, auto&) { return merge_groups(t, kWork, kGone); },
       "Unchanged: the group is gone", ""},
  });
}

TEST(GroupEdits, MergeListsAnExecutableBothGroupsListOnceInTheTargetsSpelling) {
  WindowTracker tracker = small_tracker();
  // Executable names match without regard to case, so this is the regedit.exe that Work lists
  // already, and the merge must not list it twice.
  tracker.groups[0].process_names.push_back("REGEDIT.EXE");
  EXPECT_EQ(outcome_text(merge_groups(tracker, kNotepad, kWork)), "Edited: Merged Notepad into Work");
  // Index 0 was Notepad when the extra name was added. The merge removed that group, so index 0 is
  // now Work.
  EXPECT_EQ(tracker.groups[0].process_names, (std::vector<std::string>{"code.exe", "regedit.exe", "notepad.exe"}));
}

TEST(GroupEdits, MovingAnExecutableTakesAllItsWindows) {
  // Windows are picked by their executable, not by position: of Work's 21, 22 and 23, moving
  // code.exe takes 21 and 23 and leaves 22. A group that loses its last executable disappears and
  // passes its activity or its news to the target. Names match in any case, and the description
  // uses the group's own spelling: NOTEPAD.EXE is asked for, notepad.exe is reported.
  check({
      // The windows report "Notepad.exe"; the command and the group spell it otherwise.
      {"the last executable of the active group: it goes, the target becomes active",
       [](auto& t, auto&) { return move_executable(t, kNotepad, "NOTEPAD.EXE", kWork); },
       "Edited: Moved notepad.exe to Work",
       "*Work#2(code.exe,regedit.exe,notepad.exe){21,22,23,11,12} !mine.exe#3(mine.exe){31}"},
      {"one of two: the group stays with the rest",
       [](auto& t, auto&) { return move_executable(t, kWork, "code.exe", kMine); },
       "Edited: Moved code.exe to mine.exe",
       "*Notepad#1(notepad.exe){11,12} Work#2(regedit.exe){22} !mine.exe#3(mine.exe,code.exe){31,21,23}"},
      {"the last executable of an unread group: its news goes along",
       [](auto& t, auto&) { return move_executable(t, kMine, "mine.exe", kWork); }, "Edited: Moved mine.exe to Work",
       "*Notepad#1(notepad.exe){11,12} !Work#2(code.exe,regedit.exe,mine.exe){21,22,23,31}"},
      {"to its own group", [](auto& t, auto&) { return move_executable(t, kWork, "code.exe", kWork); },
       "Unchanged: the groups already are that way", ""},
      {"not in that group", [](auto& t, auto&) { return move_executable(t, kNotepad, "code.exe", kWork); },
       "Unchanged: the group no longer holds that executable", ""},
      {"the group is gone", [](auto& t, auto&) { return move_executable(t, kGone, "code.exe", kWork); },
       "Unchanged: the group is gone", ""},
      {"the target is gone", [](auto& t, auto&) { return move_executable(t, kWork, "code.exe", kGone); },
       "Unchanged: the group is gone", ""},
  });
}

TEST(GroupEdits, SplittingOutMakesAGroupAtTheEnd) {
  // The new group is named after the executable as the old group spells it, goes behind the last
  // group and takes the next id, here 100. The old group keeps its id, so an active group stays
  // active even when windows leave it. Taking out the only executable is refused, since that group
  // already holds nothing else.
  check({
      {"one of two executables", [](auto& t, auto& ids) { return split_out_executable(t, kWork, "Regedit.exe", ids); },
       "Edited: Took regedit.exe out of Work",
       "*Notepad#1(notepad.exe){11,12} Work#2(code.exe){21,23} !mine.exe#3(mine.exe){31} "
       "regedit.exe#100(regedit.exe){22}"},
      {"out of the active group, which stays active",
       [](auto& t, auto& ids) { return split_out_executable(t, kWork, "code.exe", ids); },
       "Edited: Took code.exe out of Work",
       "Notepad#1(notepad.exe){11,12} *Work#2(regedit.exe){22} !mine.exe#3(mine.exe){31} code.exe#100(code.exe){21,23}",
       [](auto& t) { t.active_group = kWork; }},
      {"the only executable", [](auto& t, auto& ids) { return split_out_executable(t, kNotepad, "notepad.exe", ids); },
       "Unchanged: the groups already are that way", ""},
      {"not in that group", [](auto& t, auto& ids) { return split_out_executable(t, kWork, "notepad.exe", ids); },
       "Unchanged: the group no longer holds that executable", ""},
      {"the group is gone", [](auto& t, auto& ids) { return split_out_executable(t, kGone, "code.exe", ids); },
       "Unchanged: the group is gone", ""},
  });
}

TEST(GroupEdits, ReorderingMovesOneGroupAndKeepsTheOthersInOrder) {
  // Places are counted from 0 in the call and from 1 in the description, so index 2 reads "place
  // 3". A move by a single place reads "up" or "down" instead, whether it came as an index or as a
  // menu step. An index past the end is cut to the last place: 99 becomes 2 with three groups. A
  // menu step at either end is refused and does not wrap around. The active and unread marks
  // travel with the group they belong to.
  check({
      {"to first", [](auto& t, auto&) { return reorder_group(t, kMine, 0); }, "Edited: Moved mine.exe to place 1",
       "!mine.exe#3(mine.exe){31} *Notepad#1(notepad.exe){11,12} Work#2(code.exe,regedit.exe){21,22,23}"},
      {"to last", [](auto& t, auto&) { return reorder_group(t, kNotepad, 2); }, "Edited: Moved Notepad to place 3",
       "Work#2(code.exe,regedit.exe){21,22,23} !mine.exe#3(mine.exe){31} *Notepad#1(notepad.exe){11,12}"},
      {"past the end is last", [](auto& t, auto&) { return reorder_group(t, kNotepad, 99); },
       "Edited: Moved Notepad to place 3",
       "Work#2(code.exe,regedit.exe){21,22,23} !mine.exe#3(mine.exe){31} *Notepad#1(notepad.exe){11,12}"},
      {"one place toward the start", [](auto& t, auto&) { return reorder_group(t, kWork, 0); }, "Edited: Moved Work up",
       "Work#2(code.exe,regedit.exe){21,22,23} *Notepad#1(notepad.exe){11,12} !mine.exe#3(mine.exe){31}"},
      {"one place toward the end", [](auto& t, auto&) { return reorder_group(t, kWork, 2); }, "Edited: Moved Work down",
       "*Notepad#1(notepad.exe){11,12} !mine.exe#3(mine.exe){31} Work#2(code.exe,regedit.exe){21,22,23}"},
      {"to its own place", [](auto& t, auto&) { return reorder_group(t, kWork, 1); },
       "Unchanged: the groups already are that way", ""},
      {"the group is gone", [](auto& t, auto&) { return reorder_group(t, kGone, 0); }, "Unchanged: the group is gone",
       ""},
      {"menu: up", [](auto& t, auto&) { return nudge_group(t, kMine, GroupStep::Up); }, "Edited: Moved mine.exe up",
       "*Notepad#1(notepad.exe){11,12} !mine.exe#3(mine.exe){31} Work#2(code.exe,regedit.exe){21,22,23}"},
      {"menu: down", [](auto& t, auto&) { return nudge_group(t, kNotepad, GroupStep::Down); },
       "Edited: Moved Notepad down",
       "Work#2(code.exe,regedit.exe){21,22,23} *Notepad#1(notepad.exe){11,12} !mine.exe#3(mine.exe){31}"},
      {"menu: up from the first place", [](auto& t, auto&) { return nudge_group(t, kNotepad, GroupStep::Up); },
       "Unchanged: the groups already are that way", ""},
      {"menu: down from the last place", [](auto& t, auto&) { return nudge_group(t, kMine, GroupStep::Down); },
       "Unchanged: the groups already are that way", ""},
      {"menu: the group is gone", [](auto& t, auto&) { return nudge_group(t, kGone, GroupStep::Down); },
       "Unchanged: the group is gone", ""},
  });
}

TEST(GroupEdits, TheNumberedHotkeysFollowTheNewOrder) {
  WindowTracker tracker = small_tracker();
  // The fake desktop has none of the tracker's windows; the switch still changes the active group.
  FakeDesktop desktop;
  // An assertion that stops the test, because the checks below mean nothing unless the order has
  // changed.
  ASSERT_EQ(outcome_text(reorder_group(tracker, kMine, 0)), "Edited: Moved mine.exe to place 1");
  switch_to_index(tracker, desktop, 0);
  EXPECT_EQ(tracker.active_group, kMine);
  // The order is now mine.exe, Notepad, Work, so index 2 reaches Work, which stood at index 1
  // before.
  switch_to_index(tracker, desktop, 2);
  EXPECT_EQ(tracker.active_group, kWork);
}

TEST(GroupEdits, RenamingTakesTheTrimmedName) {
  // The name is cleaned first and compared with the old one afterwards, which is why " Notepad "
  // changes nothing. Edits find a group by its id, so two groups may both be called Work. A name
  // with nothing left after cleaning is refused and the old one stays.
  check({
      {"trimmed", [](auto& t, auto&) { return rename_group(t, kNotepad, "  Writing\n"); },
       "Edited: Renamed Notepad to Writing",
       "*Writing#1(notepad.exe){11,12} Work#2(code.exe,regedit.exe){21,22,23} !mine.exe#3(mine.exe){31}"},
      {"to the name another group has: names need not be unique",
       [](auto& t, auto&) { return rename_group(t, kNotepad, "Work"); }, "Edited: Renamed Notepad to Work",
       "*Work#1(notepad.exe){11,12} Work#2(code.exe,regedit.exe){21,22,23} !mine.exe#3(mine.exe){31}"},
      {"white space only keeps the old name", [](auto& t, auto&) { return rename_group(t, kNotepad, " \t "); },
       "Unchanged: the name is empty, too long or not text", ""},
      {"the same name once trimmed", [](auto& t, auto&) { return rename_group(t, kNotepad, " Notepad "); },
       "Unchanged: the groups already are that way", ""},
      {"the group is gone", [](auto& t, auto&) { return rename_group(t, kGone, "Writing"); },
       "Unchanged: the group is gone", ""},
  });
}

TEST(GroupEdits, ANameIsCleanedOfControlsTrimmedAndKeptToSixtyFourCharacters) {
  // Each "é" takes two bytes in UTF-8, so this name is 128 bytes long but 64 characters. It shows
  // that the limit counts characters, not bytes.
  const std::string sixty_four_e_acute = [] {
    std::string name;
    for (int i = 0; i < 64; ++i) name += "\xC3\xA9";
    return name;
  }();
  // Controls are removed and not replaced by a space, so "Two" and "Lines" run together. White
  // space is trimmed only at the ends, where a no-break space (C2 A0) counts as well. A name one
  // character too long is refused, not cut, and so is one ending in the middle of a UTF-8
  // sequence, like the lone C3.
  const struct {
    std::string_view name;
    std::string typed;
    // Nothing here means the typed text gives no usable name.
    std::optional<std::string> cleaned;
  } cases[] = {
      {"plain", "Work", "Work"},
      {"white space around, a no-break space too", "\xC2\xA0 Work \t", "Work"},
      {"inner white space stays", "My  Work", "My  Work"},
      {"controls inside are removed", "My\tWo\x01rk\x7F", "MyWork"},
      {"a C1 control (NEL) is removed", "Work\xC2\x85", "Work"},
      {"a line break between words is removed", "Two\nLines", "TwoLines"},
      {"symbols and letters beyond the BMP stay", "\xF0\x9F\x97\x82 Files \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC",
       "\xF0\x9F\x97\x82 Files \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC"},
      {"64 characters of two bytes each", sixty_four_e_acute, sixty_four_e_acute},
      {"65 characters", sixty_four_e_acute + "e", std::nullopt},
      {"controls only", "\x01\x02", std::nullopt},
      {"empty", "", std::nullopt},
      {"not UTF-8", "Work\xC3", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clean_group_name(c.typed), c.cleaned);
  }
}

TEST(GroupEdits, DissolvingGivesEveryExecutableAGroupOfItsOwnInItsPlace) {
  // The parts stand where the group stood, in the order it listed its executables, and take new
  // ids in that order: code.exe gets 100 and regedit.exe 101, with mine.exe still behind them.
  // Each part takes the windows of its own executable. A name listed twice in different case
  // counts as one executable, so that group cannot be dissolved any further.
  check({
      {"two executables", [](auto& t, auto& ids) { return dissolve_group(t, kWork, ids); }, "Edited: Dissolved Work",
       "*Notepad#1(notepad.exe){11,12} code.exe#100(code.exe){21,23} regedit.exe#101(regedit.exe){22} "
       "!mine.exe#3(mine.exe){31}"},
      {"the active group: the first of its parts becomes active",
       [](auto& t, auto& ids) { return dissolve_group(t, kWork, ids); }, "Edited: Dissolved Work",
       "Notepad#1(notepad.exe){11,12} *code.exe#100(code.exe){21,23} regedit.exe#101(regedit.exe){22} "
       "!mine.exe#3(mine.exe){31}",
       [](auto& t) { t.active_group = kWork; }},
      {"an unread group: each part with windows keeps the news",
       [](auto& t, auto& ids) { return dissolve_group(t, kWork, ids); }, "Edited: Dissolved Work",
       "*Notepad#1(notepad.exe){11,12} !code.exe#100(code.exe){21,23} !regedit.exe#101(regedit.exe){22} "
       "paint.exe#102(paint.exe){} !mine.exe#3(mine.exe){31}",
       [](auto& t) {
         // Work is not active here, so it can carry news for its parts to inherit.
         t.unread[kWork] = true;
         // Index 1 is Work. No window runs paint.exe, so its part becomes a group without windows,
         // and with no window to have news it gets no unread mark.
         t.groups[1].process_names.push_back("paint.exe");
       }},
      {"one executable", [](auto& t, auto& ids) { return dissolve_group(t, kNotepad, ids); },
       "Unchanged: the groups already are that way", ""},
      {"one executable listed twice, in two spellings",
       [](auto& t, auto& ids) { return dissolve_group(t, kNotepad, ids); },
       "Unchanged: the groups already are that way", "",
       [](auto& t) { t.groups[0].process_names.push_back("NOTEPAD.EXE"); }},
      {"the group is gone", [](auto& t, auto& ids) { return dissolve_group(t, kGone, ids); },
       "Unchanged: the group is gone", ""},
  });
}

TEST(GroupEdits, EachCommandFromTheShelfReachesItsEdit) {
  // One command of each kind goes through the common entry point. The outcome texts differ, so a
  // command sent to the wrong edit, or with its source and target swapped, shows up. What the
  // edits do to the groups is left to the tables above.
  const struct {
    GroupEdit edit;
    std::string outcome;
  } cases[] = {
      {MergeGroups{kMine, kWork}, "Edited: Merged mine.exe into Work"},
      {MoveExecutable{kWork, "regedit.exe", kNotepad}, "Edited: Moved regedit.exe to Notepad"},
      {SplitOutExecutable{kWork, "code.exe"}, "Edited: Took code.exe out of Work"},
      {ReorderGroup{kWork, 0}, "Edited: Moved Work up"},
      {NudgeGroup{kWork, GroupStep::Down}, "Edited: Moved Work down"},
      {RenameGroup{kMine, "Games"}, "Edited: Renamed mine.exe to Games"},
      {DissolveGroup{kWork}, "Edited: Dissolved Work"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome);
    // Each command needs a new tracker: the first one merges mine.exe away, and the later rename
    // still has to find it.
    WindowTracker tracker = small_tracker();
    EXPECT_EQ(outcome_text(apply_group_edit(tracker, c.edit, ids_from(100))), c.outcome);
  }
}

}  // namespace
}  // namespace tessaron

/*
 * Checks how windows are sorted into groups by executable name, how a batch of window changes
 * reshapes those groups, and what a snapshot copies out of them. The tests fill a tracker by
 * seeding persisted groups, adding windows one at a time or applying changes, then read its
 * groups, active group and unread flags directly. The snapshot tests add a fake desktop with two
 * executables, look up icons into a cache and build the snapshot from tracker, icon cache and
 * captures. Seeding comes before adding where both matter, because a window joins the first group
 * that already names its executable.
 */
#include <gtest/gtest.h>

#include "desktop/group_switching.h"
#include "desktop/grouping.h"
#include "desktop_fixture.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

using testing::info;
using testing::SequentialIds;
using testing::t0;

// GoogleTest builds a new fixture object for each test, so the tracker starts empty and the ids
// start again from the first. Tests may therefore compare against fixed ids and positions.
class Grouping : public ::testing::Test {
 protected:
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& g : tracker.groups) out.push_back(g.name);
    return out;
  }
  // Reads the group with at(), so a group that was not created throws and fails the test instead
  // of reading past the end.
  std::vector<WindowHandle> members(std::size_t group) const {
    std::vector<WindowHandle> out;
    for (const auto& w : tracker.groups.at(group).windows) out.push_back(w.hwnd);
    return out;
  }
  // Uses the same id source as the direct calls, so a group opened by an Added change continues
  // the id sequence. The result of apply_changes is dropped here; the test that needs it calls the
  // function itself.
  void apply(std::vector<WindowChange> changes) { apply_changes(tracker, changes, ids.source()); }

  WindowTracker tracker;
  SequentialIds ids;
};

// Both persisted groups claim chrome, the second in capitals. Window 10 lands in Browsers because
// it stands first, and Chrome stays in the list although it is empty.
TEST_F(Grouping, PersistedGroupsComeFirstAndAnEarlierGroupWins) {
  const std::vector<PersistedGroup> persisted = {{"Browsers", {"chrome.exe", "firefox.exe"}},
                                                 {"Chrome", {"CHROME.EXE"}}};
  seed_groups(tracker, persisted, ids.source());
  add_window(tracker, info("Mail", "chrome.exe", 10), ids.source());
  add_window(tracker, info("News", "Firefox.exe", 11), ids.source());
  EXPECT_EQ(names(), (std::vector<std::string>{"Browsers", "Chrome"}));
  // Firefox.exe matched firefox.exe without regard to case, so its spelling is not appended as a
  // third name.
  EXPECT_EQ(tracker.groups[0].process_names, (std::vector<std::string>{"chrome.exe", "firefox.exe"}));
  EXPECT_EQ(members(0), (std::vector<WindowHandle>{10, 11}));
  EXPECT_TRUE(tracker.groups[1].windows.empty());
  EXPECT_EQ(tracker.groups[0].id, SequentialIds::id(1));
  EXPECT_EQ(tracker.groups[1].id, SequentialIds::id(2));
}

TEST_F(Grouping, ProcessNamesMatchInAnyCaseAndNewGroupsTakeTheFirstWindowsSpelling) {
  seed_groups(tracker, std::vector<PersistedGroup>{{"Editors", {"notepad.exe"}}}, ids.source());
  // add_window returns the position of the group the window went to: 0 for the seeded Editors,
  // then 1 for the group that Calc.EXE opens, and 1 again for calc.exe, which joins it.
  EXPECT_EQ(add_window(tracker, info("a", "Notepad.exe", 1), ids.source()), 0u);
  EXPECT_EQ(add_window(tracker, info("b", "Calc.EXE", 2), ids.source()), 1u);
  EXPECT_EQ(add_window(tracker, info("c", "calc.exe", 3), ids.source()), 1u);
  EXPECT_EQ(names(), (std::vector<std::string>{"Editors", "Calc.EXE"}));
  EXPECT_EQ(tracker.groups[1].process_names, (std::vector<std::string>{"Calc.EXE"}));
  EXPECT_EQ(members(1), (std::vector<WindowHandle>{2, 3}));
}

// The handle identifies a window, so a second report with another title adds neither a row nor a
// group, and only one id is issued.
TEST_F(Grouping, AWindowReportedTwiceIsStoredOnce) {
  add_window(tracker, info("a", "app.exe", 5), ids.source());
  add_window(tracker, info("a again", "app.exe", 5), ids.source());
  EXPECT_EQ(members(0), (std::vector<WindowHandle>{5}));
  EXPECT_EQ(ids.issued(), 1);
}

TEST_F(Grouping, InitialAssignmentMakesTheFirstGroupActive) {
  // The map is written out of order on purpose. The expected groups match ascending handles: 10
  // opens app.exe, 20 joins it and 30 opens zed.exe, after the seeded group.
  tracker.window_map = {{30, info("z", "zed.exe", 30)}, {10, info("a", "app.exe", 10)}, {20, info("b", "app.exe", 20)}};
  seed_groups(tracker, std::vector<PersistedGroup>{{"Empty", {"none.exe"}}}, ids.source());
  assign_initial_windows(tracker, ids.source());
  EXPECT_EQ(names(), (std::vector<std::string>{"Empty", "app.exe", "zed.exe"}));
  EXPECT_EQ(members(1), (std::vector<WindowHandle>{10, 20}));
  // The first group becomes active by position alone, even though it is persisted and has no
  // windows.
  EXPECT_EQ(tracker.active_group, tracker.groups[0].id);
}

TEST_F(Grouping, WithNothingThereIsNoGroupAndTheFirstNewGroupIsNotActivated) {
  assign_initial_windows(tracker, ids.source());
  EXPECT_TRUE(tracker.groups.empty());
  EXPECT_EQ(tracker.active_group, std::nullopt);
  // Only the initial assignment picks an active group. A group opened by a later change leaves the
  // active group unset.
  apply({Added{info("a", "app.exe", 1)}});
  EXPECT_EQ(names(), (std::vector<std::string>{"app.exe"}));
  EXPECT_EQ(tracker.active_group, std::nullopt);
}

TEST_F(Grouping, ClosingTheLastWindowKeepsOnlyTheActiveGroup) {
  add_window(tracker, info("a", "a.exe", 1), ids.source());
  add_window(tracker, info("b", "b.exe", 2), ids.source());
  add_window(tracker, info("c", "c.exe", 3), ids.source());
  tracker.active_group = tracker.groups[0].id;
  // Window 1 was the last one in a.exe, but that group is active and so survives empty.
  apply({Removed{1}});
  EXPECT_EQ(names(), (std::vector<std::string>{"a.exe", "b.exe", "c.exe"}));
  EXPECT_TRUE(tracker.groups[0].windows.empty());
  // b.exe is now empty and not active, so it goes and c.exe moves from position 2 to 1. Positions
  // taken before a removal may be stale afterwards, while a.exe stays, still empty.
  apply({Removed{2}});
  EXPECT_EQ(names(), (std::vector<std::string>{"a.exe", "c.exe"}));
}

TEST_F(Grouping, EmptyPersistedGroupsLastUntilTheFirstClose) {
  seed_groups(tracker, std::vector<PersistedGroup>{{"Old", {"old.exe"}}}, ids.source());
  apply({Added{info("a", "a.exe", 1)}, Added{info("b", "a.exe", 2)}});
  EXPECT_EQ(names(), (std::vector<std::string>{"Old", "a.exe"}));
  // The removed window belonged to a.exe, which still holds window 1, yet it is Old that
  // disappears. A removal drops empty inactive groups across the list, not just the group that
  // lost a window.
  apply({Removed{2}});
  EXPECT_EQ(names(), (std::vector<std::string>{"a.exe"}));
  EXPECT_EQ(members(0), (std::vector<WindowHandle>{1}));
}

// The result says whether the list held any changes, not whether the tracker ended up different.
TEST_F(Grouping, ApplyChangesReportsWhetherThereWereAny) {
  EXPECT_FALSE(apply_changes(tracker, std::vector<WindowChange>{}, ids.source()));
  // A removal of an unknown window still counts as a change.
  EXPECT_TRUE(apply_changes(tracker, std::vector<WindowChange>{Removed{99}}, ids.source()));
}

TEST_F(Grouping, TitleChangesRetitleAndMarkOnlyInactiveGroupsUnread) {
  add_window(tracker, info("a", "a.exe", 1), ids.source());
  add_window(tracker, info("b", "b.exe", 2), ids.source());
  tracker.active_group = tracker.groups[0].id;
  // Handle 42 belongs to no group, so its change is passed over without creating anything.
  apply({TitleChanged{1, "a2"}, TitleChanged{2, "b2"}, TitleChanged{42, "nobody"}});
  EXPECT_EQ(tracker.groups[0].windows[0].title, "a2");
  EXPECT_EQ(tracker.groups[1].windows[0].title, "b2");
  // The active group gets no entry at all, rather than an entry set to false, so code reading the
  // flags must allow for a missing key.
  EXPECT_FALSE(tracker.unread.contains(tracker.groups[0].id));
  EXPECT_TRUE(tracker.unread.at(tracker.groups[1].id));
  // With no active group every retitled group becomes unread.
  tracker.active_group.reset();
  apply({TitleChanged{1, "a3"}});
  EXPECT_TRUE(tracker.unread.at(tracker.groups[0].id));
}

// With no process names the label is the group's own name, with one it is that process name, and
// from two on it is the count, as in "2 apps".
TEST_F(Grouping, LabelsFollowTheNumberOfProcessNames) {
  struct Case {
    std::string name;
    std::vector<std::string> process_names;
    std::string label;
  };
  const Case cases[] = {
      {"Work", {}, "Work"},
      {"Work", {"code.exe"}, "code.exe"},
      {"Work", {"a.exe", "b.exe"}, "2 apps"},
      {"Work", {"a.exe", "b.exe", "c.exe"}, "3 apps"},
  };
  for (const auto& c : cases) {
    TrackedGroup group;
    group.name = c.name;
    group.process_names = c.process_names;
    EXPECT_EQ(group_label(group), c.label);
  }
}

// Snapshots, with icons and captures from the fake desktop.
class Snapshot : public Grouping {
 protected:
  // The two icons differ in size, 2 pixels wide for the editor and 3 for the viewer, so a test can
  // tell from the width alone which executable an icon came from.
  Snapshot() {
    desktop.add_process(100, "C:\\Apps\\editor.exe");
    desktop.add_process(200, "C:\\Apps\\viewer.exe");
    desktop.add_file("C:\\Apps\\editor.exe", solid_bgra(2, 2, 1, 2, 3));
    desktop.add_file("C:\\Apps\\viewer.exe", solid_bgra(3, 3, 4, 5, 6));
  }

  // With the icons looked up first, as the worker's second snapshot has them.
  GroupsSnapshot snapshot(MonotonicInstant now = t0()) {
    look_up_icons(tracker, icons, desktop);
    return build_snapshot(tracker, icons, captures, now);
  }

  FakeDesktop desktop;
  // Built from the desktop, so it must stay declared after it: members are initialised in order of
  // declaration.
  IconCache icons{desktop, desktop};
  CaptureCache captures;
};

TEST_F(Snapshot, CopiesTheGroupsInOrder) {
  add_window(tracker, info("e1", "editor.exe", 1, 100), ids.source());
  add_window(tracker, info("e2", "editor.exe", 2, 100), ids.source());
  add_window(tracker, info("v1", "viewer.exe", 3, 200), ids.source());
  tracker.active_group = tracker.groups[1].id;
  const auto groups = snapshot();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].label, "editor.exe");
  EXPECT_EQ(groups[0].id, tracker.groups[0].id);
  EXPECT_EQ(groups[0].window_count, 2u);
  EXPECT_EQ(groups[0].name, "editor.exe");
  // Each row names its executable, which an edit moves.
  EXPECT_EQ(groups[0].windows, (std::vector<WindowEntry>{{"e1", std::nullopt, 1, false, "editor.exe"},
                                                         {"e2", std::nullopt, 2, false, "editor.exe"}}));
  EXPECT_FALSE(groups[0].is_active);
  EXPECT_TRUE(groups[1].is_active);
  EXPECT_FALSE(groups[0].has_unread);
}

TEST_F(Snapshot, ActivityAgeIsTheYoungestChangeInWholeSeconds) {
  add_window(tracker, info("e1", "editor.exe", 1, 100), ids.source());
  add_window(tracker, info("e2", "editor.exe", 2, 100), ids.source());
  add_window(tracker, info("v1", "viewer.exe", 3, 200), ids.source());
  // The group's changes are 30 s and 2.9 s old. The younger one counts and is cut down to 2 whole
  // seconds, not rounded to 3.
  tracker.change_times[1] = t0() - std::chrono::seconds(30);
  tracker.change_times[2] = t0() - std::chrono::milliseconds(2900);
  const auto groups = snapshot();
  EXPECT_EQ(groups[0].activity_age_secs, 2u);
  // No change was recorded for the viewer's window, and the largest value stands for that, so it
  // sorts as older than any real age.
  EXPECT_EQ(groups[1].activity_age_secs, std::numeric_limits<std::uint64_t>::max());
}

TEST_F(Snapshot, UnreadFollowsTitleChangesAndSwitching) {
  add_window(tracker, info("e1", "editor.exe", 1, 100), ids.source());
  add_window(tracker, info("v1", "viewer.exe", 3, 200), ids.source());
  tracker.active_group = tracker.groups[0].id;
  apply({TitleChanged{1, "e1*"}, TitleChanged{3, "v1*"}});
  auto groups = snapshot();
  EXPECT_FALSE(groups[0].has_unread);
  EXPECT_TRUE(groups[1].has_unread);
  switch_to_group(tracker, desktop, tracker.groups[1].id);
  // A snapshot is a copy, so the cleared flag and the new active group show only in one built
  // after the switch.
  groups = snapshot();
  EXPECT_FALSE(groups[1].has_unread);
  EXPECT_TRUE(groups[1].is_active);
}

TEST_F(Snapshot, IconsComeFromTheFirstWindowsExecutableUnderTheFirstProcessName) {
  seed_groups(tracker, std::vector<PersistedGroup>{{"Tools", {"editor.exe", "viewer.exe"}}}, ids.source());
  add_window(tracker, info("v1", "viewer.exe", 3, 200), ids.source());  // the first window is a viewer
  const auto groups = snapshot();
  ASSERT_TRUE(groups[0].icon);
  // A width of 3 shows that the picture came from the viewer, the executable of the group's first
  // window, although it is cached under editor.exe, the group's first process name.
  EXPECT_EQ(groups[0].icon->width(), 3u);
  EXPECT_TRUE(icons.contains("editor.exe"));
  EXPECT_FALSE(icons.contains("viewer.exe"));
  EXPECT_EQ(groups[0].label, "2 apps");
  EXPECT_EQ(groups[0].name, "Tools");  // what the edits' notes call it
}

// With no window there is no process to ask for a path, so cmd.exe is found by its bare name in
// the system directory and no process is opened. A group without process names gets no icon and is
// labelled with its name.
TEST_F(Snapshot, AGroupWithoutWindowsLooksForItsIconWithoutAPath) {
  desktop.add_file("C:\\Windows\\System32\\cmd.exe", solid_bgra(5, 5, 0, 0, 0));
  seed_groups(tracker, std::vector<PersistedGroup>{{"Shell", {"cmd.exe"}}, {"Nothing", {}}}, ids.source());
  const auto groups = snapshot();
  ASSERT_TRUE(groups[0].icon);
  EXPECT_EQ(groups[0].icon->width(), 5u);
  EXPECT_EQ(groups[1].icon, std::nullopt);
  EXPECT_EQ(groups[1].label, "Nothing");
  EXPECT_EQ(desktop.process_opens(), 0u);
}

TEST_F(Snapshot, LaterSnapshotsOpenNoProcessAndExtractNothing) {
  add_window(tracker, info("e1", "editor.exe", 1, 100), ids.source());
  desktop.add_unreadable_process(300);
  add_window(tracker, info("x", "locked.exe", 4, 300), ids.source());
  snapshot();
  // The counts are taken after the first snapshot has filled the cache. The fixture's snapshot
  // repeats the lookup each time, so equal counts later show that the failed lookup for locked.exe
  // is remembered as well as the found icon.
  const auto opens = desktop.process_opens();
  const auto extractions = desktop.icon_extractions();
  const auto scans = desktop.process_scans();
  snapshot();
  snapshot();
  EXPECT_EQ(desktop.process_opens(), opens);
  EXPECT_EQ(desktop.icon_extractions(), extractions);
  EXPECT_EQ(desktop.process_scans(), scans);
}

// A new group's card does not wait for the shell: the snapshot carries only
// the icons looked up already, and a lookup says whether a second one is worth sending.
TEST_F(Snapshot, IconsAreLookedUpApartFromTheSnapshot) {
  add_window(tracker, info("e1", "editor.exe", 1, 100), ids.source());
  desktop.add_unreadable_process(300);
  add_window(tracker, info("x", "locked.exe", 4, 300), ids.source());
  // Calls build_snapshot directly, because the fixture's snapshot() would look the icons up first.
  auto groups = build_snapshot(tracker, icons, captures, t0());
  EXPECT_EQ(groups[0].icon, std::nullopt);
  EXPECT_EQ(desktop.icon_extractions(), 0u);

  EXPECT_TRUE(look_up_icons(tracker, icons, desktop));
  groups = build_snapshot(tracker, icons, captures, t0());
  ASSERT_TRUE(groups[0].icon);
  EXPECT_EQ(groups[0].icon->width(), 2u);
  EXPECT_EQ(groups[1].icon, std::nullopt);
  // Every name is looked up once, found or not: nothing new, nothing to send.
  EXPECT_FALSE(look_up_icons(tracker, icons, desktop));

  // Only a lookup that found an icon is news.
  add_window(tracker, info("y", "locked.exe", 5, 300), ids.source());
  seed_groups(tracker, std::vector<PersistedGroup>{{"Gone", {"gone.exe"}}}, ids.source());
  // locked.exe was tried before, and gone.exe is tried now without success, so there is nothing to
  // report. The miss is still stored, which keeps it from being tried again.
  EXPECT_FALSE(look_up_icons(tracker, icons, desktop));
  EXPECT_TRUE(icons.contains("gone.exe"));
}

TEST_F(Snapshot, ThumbnailsShareTheCachedPictures) {
  add_window(tracker, info("e1", "editor.exe", 1, 100), ids.source());
  add_window(tracker, info("e2", "editor.exe", 2, 100), ids.source());
  captures[1] = RgbaImage(240, 135, std::vector<std::uint8_t>(240 * 135 * 4, 7));
  // Captures are keyed by window handle, and the snapshot walks the groups' windows, so this entry
  // is never asked for.
  captures[77] = RgbaImage(1, 1, {1, 2, 3, 4});  // a window no group holds
  const auto groups = snapshot();
  ASSERT_TRUE(groups[0].windows[0].thumbnail);
  EXPECT_TRUE(groups[0].windows[0].thumbnail->shares_pixels_with(captures[1]));
  EXPECT_EQ(groups[0].windows[1].thumbnail, std::nullopt);
  ASSERT_TRUE(groups[0].icon);
  // The second snapshot hands out the same cached icon pixels as the first, not a fresh copy.
  EXPECT_TRUE(groups[0].icon->shares_pixels_with(*snapshot()[0].icon));
}

}  // namespace
}  // namespace tessaron

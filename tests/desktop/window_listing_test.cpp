/*
 * Runs window screening, listing and diffing against an in-memory desktop and checks the verdicts,
 * names, titles and change lists that come back. One fake desktop fills both desktop parameters of
 * each call, so a test shapes windows and processes in one place and then counts how often
 * processes were opened. The listing tests share state through a cache of process names that
 * outlives a single listing. The diff tests take a baseline with create_tracker first; each later
 * poll compares the desktop with what the previous one left in the tracker.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/window_listing.h"
#include "desktop_fixture.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

using testing::t0;

constexpr ProcessId kNotepad = 10;
constexpr ProcessId kShell = 11;
constexpr ProcessId kLocked = 12;
// The fixture never adds this process, so a window carrying the id stands for one whose process
// has already ended.
constexpr ProcessId kGone = 13;
constexpr ProcessId kExplorer = 14;
// Serves only as a value that makes the owner field set; the tests never look this window up.
constexpr WindowHandle kOwner = 0x5000;

// GoogleTest builds a new fixture for each test, so the desktop, its open count and the cache
// start afresh every time.
class WindowListing : public ::testing::Test {
 protected:
  WindowListing() {
    desktop.add_process(kNotepad, "C:\\Windows\\System32\\notepad.exe");
    desktop.add_process(kShell, "C:\\Windows\\ShellExperienceHost.exe");
    // The process exists but its name cannot be read; a listing remembers that as an empty name.
    desktop.add_unreadable_process(kLocked);
    desktop.add_process(kExplorer, "C:\\Windows\\explorer.exe");
  }

  std::vector<std::string> titles(const std::vector<WindowInfo>& listed) {
    std::vector<std::string> out;
    for (const auto& w : listed) out.push_back(w.title);
    return out;
  }

  FakeDesktop desktop;
  // Kept across the listings of one test, which is what lets the tests tell a remembered name from
  // a new query.
  ListingCache names;
};

TEST_F(WindowListing, FilterVerdictsInTestOrder) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*shape)(FakeWindow&);
    WindowVerdict verdict;
  };
  // Rows with two reasons to be dropped pin down the order of the tests. An owned tool palette is
  // ChildOrTool, so the style test precedes the owner test; an owned no-activate window is Owned,
  // so ownership precedes activation; an untitled shell window is ExcludedProcess, so the title is
  // looked at after the process name.
  const Case cases[] = {
      {"plain application window", [](FakeWindow&) {}, WindowVerdict::Listed},
      {"hidden", [](FakeWindow& w) { w.visible = false; }, WindowVerdict::NotShown},
      {"minimised", [](FakeWindow& w) { w.minimized = true; }, WindowVerdict::Listed},
      {"minimised, then hidden to the tray", [](FakeWindow& w) { w.visible = false, w.minimized = true; },
       WindowVerdict::NotShown},
      {"owned dialog", [](FakeWindow& w) { w.owner = kOwner; }, WindowVerdict::Owned},
      {"owned, with WS_EX_APPWINDOW", [](FakeWindow& w) { w.owner = kOwner, w.extended_style |= kExStyleAppWindow; },
       WindowVerdict::Listed},
      {"owned tool palette", [](FakeWindow& w) { w.owner = kOwner, w.extended_style |= kExStyleToolWindow; },
       WindowVerdict::ChildOrTool},
      {"WS_EX_NOACTIVATE", [](FakeWindow& w) { w.extended_style |= kExStyleNoActivate; }, WindowVerdict::NoActivate},
      {"WS_EX_NOACTIVATE with WS_EX_APPWINDOW",
       [](FakeWindow& w) { w.extended_style |= kExStyleNoActivate | kExStyleAppWindow; }, WindowVerdict::Listed},
      {"owned WS_EX_NOACTIVATE window", [](FakeWindow& w) { w.owner = kOwner, w.extended_style |= kExStyleNoActivate; },
       WindowVerdict::Owned},
      {"Program Manager", [](FakeWindow& w) { w.desktop = true, w.title = u"Program Manager", w.pid = kExplorer; },
       WindowVerdict::Desktop},
      {"the shell's WorkerW", [](FakeWindow& w) { w.desktop = true, w.title = u"", w.pid = kExplorer; },
       WindowVerdict::Desktop},
      {"an explorer folder window", [](FakeWindow& w) { w.title = u"Documents", w.pid = kExplorer; },
       WindowVerdict::Listed},
      {"child", [](FakeWindow& w) { w.style |= kStyleChild; }, WindowVerdict::ChildOrTool},
      {"tool window", [](FakeWindow& w) { w.extended_style |= kExStyleToolWindow; }, WindowVerdict::ChildOrTool},
      {"cloaked", [](FakeWindow& w) { w.cloaked = 2; }, WindowVerdict::Cloaked},
      {"cloak attribute unavailable", [](FakeWindow& w) { w.cloaked = std::nullopt; }, WindowVerdict::Listed},
      {"untitled", [](FakeWindow& w) { w.title.clear(); }, WindowVerdict::Untitled},
      {"process denies queries", [](FakeWindow& w) { w.pid = kLocked; }, WindowVerdict::UnknownProcess},
      {"process has exited", [](FakeWindow& w) { w.pid = kGone; }, WindowVerdict::UnknownProcess},
      {"shell executable", [](FakeWindow& w) { w.pid = kShell; }, WindowVerdict::ExcludedProcess},
      // Earlier tests win: a hidden, untitled window of an excluded process is "not shown".
      {"hidden untitled shell window", [](FakeWindow& w) { w.visible = false, w.title.clear(), w.pid = kShell; },
       WindowVerdict::NotShown},
      {"untitled shell window", [](FakeWindow& w) { w.title.clear(), w.pid = kShell; }, WindowVerdict::ExcludedProcess},
      {"cloaked tool window of a locked process",
       [](FakeWindow& w) { w.cloaked = 1, w.extended_style |= kExStyleToolWindow, w.pid = kLocked; },
       WindowVerdict::ChildOrTool},
  };
  for (const auto& c : cases) {
    FakeWindow window;
    // These defaults describe a window that gets listed. The case's shape runs after them, so each
    // row changes only what it names.
    window.title = u"Untitled - Notepad";
    window.pid = kNotepad;
    c.shape(window);
    const auto handle = desktop.add_window(window);
    // With a cache per case, a name or a failure remembered for an earlier row cannot decide this
    // one.
    ListingCache fresh;
    const auto screened = screen_window(desktop, desktop, fresh, handle);
    EXPECT_EQ(screened.verdict, c.verdict) << c.what;
    // The person's exclusions act as the built-in ones, in the same place among the tests.
    ListingCache again;
    // Spelled unlike the reported notepad.exe, so the match also has to ignore case.
    const std::vector<std::string> excluded{"Notepad.EXE"};
    const auto person = screen_window(desktop, desktop, again, handle, excluded);
    // Only Notepad windows that pass every test before the name change verdict. An untitled one
    // turns from Untitled into ExcludedProcess because the title test comes later; a hidden one
    // stays NotShown, and the explorer folder window stays Listed because its process is another
    // one.
    const bool reaches_the_name_test =
        window.pid == kNotepad && (c.verdict == WindowVerdict::Listed || c.verdict == WindowVerdict::Untitled);
    EXPECT_EQ(person.verdict, reaches_the_name_test ? WindowVerdict::ExcludedProcess : c.verdict) << c.what;
    // The explorer folder window is left out here because its title and process name differ from
    // the expected ones. The minimised flag is taken from the window, so the minimised row checks
    // that it is carried into the result.
    if (c.verdict == WindowVerdict::Listed && window.pid == kNotepad) {
      EXPECT_EQ(screened.info, (WindowInfo{"Untitled - Notepad", "notepad.exe", handle, kNotepad, window.minimized}))
          << c.what;
    }
  }
}

TEST_F(WindowListing, ProcessesAreNotQueriedForWindowsDroppedEarlier) {
  FakeWindow hidden;
  hidden.visible = false;
  hidden.pid = kNotepad;
  hidden.title = u"x";
  desktop.add_window(hidden);
  // Copied from the hidden window, so visibility has to be restored; otherwise this window would
  // fall at the visibility test and never reach the tool style.
  FakeWindow tool = hidden;
  tool.visible = true;
  tool.extended_style = kExStyleToolWindow;
  desktop.add_window(tool);
  EXPECT_TRUE(list_windows(desktop, desktop, names).empty());
  // Neither window gets as far as the name lookup, so no process is opened and not even an empty
  // name is remembered.
  EXPECT_EQ(desktop.process_opens(), 0u);
  EXPECT_TRUE(names.processes.empty());
}

TEST_F(WindowListing, AProgramWhosePathIsLongerThanMaxPathIsNamed) {
  std::string folder = "C:\\";
  for (int i = 0; i < 30; ++i) folder += "a deep folder\\";
  desktop.add_process(30, folder + "Deep.exe");
  // Guards the premise of the test: 3 characters for the drive plus 30 times 14 make 423, well
  // past 260.
  ASSERT_GT(folder.size(), 260u);
  desktop.add_app_window(30, "deep");
  const auto listed = list_windows(desktop, desktop, names);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].process_name, "Deep.exe");
}

TEST_F(WindowListing, ExcludedNamesMatchWholeNamesInAnyCase) {
  struct Case {
    const char* name;
    bool excluded;
  };
  // The near misses rule out looser matching: dwm.exe.bak would pass a prefix test, xdwm.exe a
  // suffix test, and dwm a comparison that ignores the extension.
  const Case cases[] = {
      {"tessaron.exe", true},
      {"TESSARON.EXE", true},
      {"Dwm.Exe", true},
      {"searchhost.exe", true},
      {"MicrosoftEdgeUpdate.exe", true},
      {"dwm.exe.bak", false},
      {"dwm", false},
      {"xdwm.exe", false},
      {"notepad.exe", false},
      {"explorer.exe", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_excluded_process(c.name), c.excluded) << c.name;
  // Each built-in entry must match itself, which catches one spelled in a way the comparison could
  // never meet.
  for (const auto name : kExcludedProcesses) EXPECT_TRUE(is_excluded_process(name)) << name;
}

TEST_F(WindowListing, TitlesKeepUnpairedSurrogatesAsReplacementCharacters) {
  FakeWindow window;
  window.pid = kNotepad;
  window.title = {u'a', char16_t(0xD800), u'b'};
  desktop.add_window(window);
  const auto listed = list_windows(desktop, desktop, names);
  ASSERT_EQ(listed.size(), 1u);
  // The expected text is split in two because a hex escape takes every hex digit that follows;
  // joined, the final b would become part of \xbd.
  EXPECT_EQ(listed[0].title,
            "a\xef\xbf\xbd"
            "b");
}

TEST_F(WindowListing, ListsInEnumerationOrderWithTheProcessNameAsReported) {
  desktop.add_process(20, "D:\\Tools\\Far Manager\\Far.EXE");
  const auto a = desktop.add_app_window(20, "Far");
  const auto b = desktop.add_app_window(kNotepad, "notes.txt - Notepad");
  const auto listed = list_windows(desktop, desktop, names);
  EXPECT_EQ(listed,
            (std::vector<WindowInfo>{{"Far", "Far.EXE", a, 20}, {"notes.txt - Notepad", "notepad.exe", b, kNotepad}}));
}

TEST_F(WindowListing, AnUnresolvedProcessStaysUnlistedForTheLifeOfTheCache) {
  desktop.add_app_window(kLocked, "Protected");
  EXPECT_TRUE(list_windows(desktop, desktop, names).empty());
  EXPECT_EQ(names.processes.at(kLocked).name, "");
  // The process becomes readable, but the empty name is remembered.
  desktop.add_process(kLocked, "C:\\protected.exe");
  EXPECT_TRUE(list_windows(desktop, desktop, names).empty());
  // The failed first attempt counts as the one open. The second listing made none, since the
  // window stayed open and kept the empty name in the cache.
  EXPECT_EQ(desktop.process_opens(), 1u);
}

TEST_F(WindowListing, EachProcessIsResolvedOncePerCache) {
  for (int i = 0; i < 5; ++i) desktop.add_app_window(kNotepad, "Notepad " + std::to_string(i));
  EXPECT_EQ(list_windows(desktop, desktop, names).size(), 5u);
  // Five windows of one process share a single lookup, and the second listing below adds none.
  EXPECT_EQ(desktop.process_opens(), 1u);
  EXPECT_EQ(list_windows(desktop, desktop, names).size(), 5u);
  EXPECT_EQ(desktop.process_opens(), 1u);
}

// A process may end between the listing and the question about its name, and
// the system hands its id to the next process that starts.
TEST_F(WindowListing, AProcessIdTakenOverByANewProgramIsAskedAgain) {
  struct Case {
    const char* first_answer;  // what the first process was known as; "" for a failed question
  };
  for (const Case c : {Case{""}, Case{"C:\\Tools\\old.exe"}}) {
    FakeDesktop fresh;
    ListingCache cache;
    constexpr ProcessId kReused = 77;
    // Without a registered process the first question fails, so the cache starts with an empty
    // name for this id.
    if (*c.first_answer) fresh.add_process(kReused, c.first_answer);
    const auto first = fresh.add_app_window(kReused, "first");
    list_windows(fresh, fresh, cache);
    EXPECT_EQ(cache.processes.at(kReused).name, *c.first_answer ? "old.exe" : "") << c.first_answer;

    // The first program ends with its window; a new one starts under the same id.
    fresh.close_window(first);
    fresh.exit_process(kReused);
    // Taken while no window carries the id, this listing drops the cache entry. The next one then
    // finds nothing remembered, neither the old name nor the failure, and asks again.
    list_windows(fresh, fresh, cache);
    fresh.add_process(kReused, "C:\\Apps\\new.exe");
    const auto second = fresh.add_app_window(kReused, "second");
    EXPECT_EQ(list_windows(fresh, fresh, cache), (std::vector<WindowInfo>{{"second", "new.exe", second, kReused}}))
        << c.first_answer;
  }
}

TEST_F(WindowListing, TheNameCacheKeepsOnlyProcessesThatStillOwnAWindow) {
  std::vector<WindowHandle> windows;
  for (ProcessId pid = 100; pid < 140; ++pid) {
    desktop.add_process(pid, "C:\\app" + std::to_string(pid) + ".exe");
    windows.push_back(desktop.add_app_window(pid, "window"));
  }
  desktop.add_app_window(kLocked, "Protected");
  const auto hidden = desktop.add_app_window(kNotepad, "hidden");
  desktop.window(hidden).visible = false;
  EXPECT_EQ(list_windows(desktop, desktop, names).size(), 40u);
  // The 40 programs plus the unreadable process. Notepad is missing because its only window is
  // hidden and dropped before its name is needed.
  EXPECT_EQ(names.processes.size(), 41u);

  // Starts at 1 so that the window of process 100 stays open.
  for (std::size_t i = 1; i < windows.size(); ++i) desktop.close_window(windows[i]);
  EXPECT_EQ(list_windows(desktop, desktop, names).size(), 1u);
  // The one program left and the unreadable one, whose failure is still remembered.
  EXPECT_EQ(names.processes, (decltype(names.processes){{100, {"app100.exe"}}, {kLocked, {}}}));
  const auto opens = desktop.process_opens();
  list_windows(desktop, desktop, names);
  EXPECT_EQ(desktop.process_opens(), opens);
}

TEST_F(WindowListing, LongTitlesAreCutAtTheCapacityWithoutHalfACharacter) {
  const std::u16string emoji = u"\U0001F600";  // a pair of surrogates
  const std::string emoji_utf8 = "\xf0\x9f\x98\x80";
  // Counted in UTF-16 units, not in bytes of the UTF-8 result: the emoji uses two units of the
  // room but comes out as four bytes.
  const std::size_t room = kTitleCapacity - 1;
  struct Case {
    std::u16string title;
    std::string listed;
  };
  const Case cases[] = {
      // 64 KiB of text keeps the first units that fit.
      {std::u16string(32 * 1024, u'x'), std::string(room, 'x')},
      // The cut falls between the two halves of a pair: the half is dropped.
      {std::u16string(room - 1, u'a') + emoji + u"tail", std::string(room - 1, 'a')},
      // The pair ends exactly at the cut: it is whole.
      {std::u16string(room - 2, u'a') + emoji + u"tail", std::string(room - 2, 'a') + emoji_utf8},
      // A lone half inside a title is broken text, shown as the replacement character.
      {std::u16string(room - 1, u'a') + char16_t(0xDC00), std::string(room - 1, 'a') + "\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    FakeDesktop fresh;
    fresh.add_process(kNotepad, "C:\\notepad.exe");
    FakeWindow window;
    window.pid = kNotepad;
    window.title = c.title;
    fresh.add_window(window);
    ListingCache cache;
    const auto listed = list_windows(fresh, fresh, cache);
    ASSERT_EQ(listed.size(), 1u);
    // Prints the length on failure, since the title itself can be 32768 units long.
    EXPECT_EQ(listed[0].title, c.listed) << c.title.size();
  }
}

class WindowDiff : public WindowListing {
 protected:
  // Each call moves the tracker on, so a change is reported by one poll and is part of the
  // baseline for the next.
  std::vector<WindowChange> poll(MonotonicInstant now = t0()) { return diff_windows(tracker, desktop, desktop, now); }

  WindowTracker tracker;
};

TEST_F(WindowDiff, WindowsPresentAtCreationAreNotAddedAgain) {
  const auto a = desktop.add_app_window(kNotepad, "a");
  tracker = create_tracker(desktop, desktop);
  EXPECT_EQ(tracker.window_map.size(), 1u);
  EXPECT_TRUE(tracker.listing_cache.processes.empty());  // creation used a cache of its own
  EXPECT_TRUE(poll().empty());
  EXPECT_EQ(tracker.window_map.at(a).title, "a");
}

TEST_F(WindowDiff, RemovedComeFirstThenAddedAndRetitled) {
  const auto a = desktop.add_app_window(kNotepad, "a");
  const auto b = desktop.add_app_window(kNotepad, "b");
  tracker = create_tracker(desktop, desktop);
  desktop.close_window(a);
  desktop.set_title(b, "b2");
  const auto c = desktop.add_app_window(kNotepad, "c");
  const auto changes = poll();
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0], WindowChange(Removed{a}));
  // Only the removals have a fixed place. The added and retitled entries are searched for, so the
  // test accepts them in either order.
  std::vector<WindowChange> rest(changes.begin() + 1, changes.end());
  EXPECT_NE(std::ranges::find(rest, WindowChange(TitleChanged{b, "b2"})), rest.end());
  EXPECT_NE(std::ranges::find(rest, WindowChange(Added{{"c", "notepad.exe", c, kNotepad}})), rest.end());
}

TEST_F(WindowDiff, TitleChangesStampTheChangeTime) {
  const auto a = desktop.add_app_window(kNotepad, "a");
  tracker = create_tracker(desktop, desktop);
  desktop.set_title(a, "b");
  EXPECT_EQ(poll(t0() + std::chrono::seconds(3)), (std::vector<WindowChange>{TitleChanged{a, "b"}}));
  EXPECT_EQ(tracker.change_times.at(a), t0() + std::chrono::seconds(3));
  // Changed and changed back between two polls: nothing to report, the old stamp stays.
  desktop.set_title(a, "c");
  // A poll compares the title it finds with the last one it saw, so steps in between go unnoticed.
  desktop.set_title(a, "b");
  EXPECT_TRUE(poll(t0() + std::chrono::seconds(9)).empty());
  EXPECT_EQ(tracker.change_times.at(a), t0() + std::chrono::seconds(3));
}

TEST_F(WindowDiff, StateChangesOtherThanTheTitleAreNotReported) {
  const auto a = desktop.add_app_window(kNotepad, "a");
  // Set before the tracker is created, so that restoring the window afterwards is a real
  // difference from the baseline.
  desktop.window(a).minimized = true;
  tracker = create_tracker(desktop, desktop);
  desktop.window(a).minimized = false;
  desktop.window(a).rect = {0, 0, 10, 10};
  EXPECT_TRUE(poll().empty());
}

TEST_F(WindowDiff, ChangeTimesOfVanishedWindowsAreDropped) {
  const auto a = desktop.add_app_window(kNotepad, "a");
  const auto b = desktop.add_app_window(kNotepad, "b");
  tracker = create_tracker(desktop, desktop);
  desktop.set_title(a, "a2");
  desktop.set_title(b, "b2");
  // Stamps are made by polling, not by the title change itself, so both must be recorded before
  // one can be dropped.
  poll();
  EXPECT_EQ(tracker.change_times.size(), 2u);
  desktop.close_window(a);
  EXPECT_EQ(poll(), (std::vector<WindowChange>{Removed{a}}));
  EXPECT_FALSE(tracker.change_times.contains(a));
  EXPECT_TRUE(tracker.change_times.contains(b));
}

TEST_F(WindowDiff, AHandleListedTwiceIsOneWindow) {
  const auto a = desktop.add_app_window(kNotepad, "a");
  tracker = create_tracker(desktop, desktop);
  desktop.duplicate_in_enumeration(a);
  const auto b = desktop.add_app_window(kNotepad, "b");
  EXPECT_EQ(poll(), (std::vector<WindowChange>{Added{{"b", "notepad.exe", b, kNotepad}}}));
  // The repeated handle is neither reported as added nor stored again; the two entries are a and
  // b.
  EXPECT_EQ(tracker.window_map.size(), 2u);
}

TEST_F(WindowDiff, APollOverKnownProcessesOpensNoProcess) {
  for (int i = 0; i < 20; ++i) desktop.add_app_window(kNotepad, "n" + std::to_string(i));
  tracker = create_tracker(desktop, desktop);
  poll();  // the tracker's own cache learns the process
  const auto opens = desktop.process_opens();
  for (int i = 0; i < 3; ++i) poll();
  desktop.add_app_window(kNotepad, "one more");
  // The new window is reported, yet its process name comes from the cache, so the open count below
  // stays put.
  EXPECT_EQ(poll().size(), 1u);
  EXPECT_EQ(desktop.process_opens(), opens);
}

}  // namespace
}  // namespace tessaron

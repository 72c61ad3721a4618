// Whose window it is, beyond the process that owns it: a store app's frame is
// named after the app inside it, and a window of a program run as
// administrator is marked, since the switch cannot move it.

#include <gtest/gtest.h>

#include "desktop/group_switching.h"
#include "desktop/grouping.h"
#include "desktop/window_listing.h"
#include "desktop_fixture.h"
#include "platform/desktop_text.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

using testing::t0;

constexpr ProcessId kFrameHostPid = 20;
constexpr ProcessId kCalculatorPid = 21;
constexpr ProcessId kSettingsPid = 22;
constexpr ProcessId kNotesPid = 23;
constexpr ProcessId kAdminPid = 24;
constexpr ProcessId kTessaronPid = 4242;
constexpr const char* kCalculatorId = "Microsoft.WindowsCalculator_8wekyb3d8bbwe!App";

// One fake desktop holds the known processes, and the tests pass it for both of screen_window's
// desktop arguments. Windows are added by each test, so the processes exist before a frame refers
// to them.
class AppIdentity : public ::testing::Test {
 protected:
  AppIdentity() {
    desktop.set_current_process(kTessaronPid);
    desktop.add_process(kFrameHostPid, "C:\\Windows\\System32\\ApplicationFrameHost.exe");
    desktop.add_process(kCalculatorPid, "C:\\Program Files\\WindowsApps\\Calculator\\CalculatorApp.exe");
    // The calculator is the one process given an application id, so it is the one that a search by
    // id can find.
    desktop.set_app_id(kCalculatorPid, kCalculatorId);
    desktop.add_process(kSettingsPid, "C:\\Windows\\ImmersiveControlPanel\\SystemSettings.exe");
    desktop.add_process(kNotesPid, "C:\\Windows\\notepad.exe");
    desktop.add_process(kAdminPid, "C:\\Tools\\regedit.exe");
  }

  // The frame belongs to the frame host's process. The core_window argument names the process of
  // the app's window inside it, and nullopt means there is no such child, which leaves app_id as
  // the other way to the app.
  WindowHandle frame(std::string_view title, std::optional<ProcessId> core_window, std::u16string app_id = {}) {
    FakeWindow window;
    window.pid = kFrameHostPid;
    window.title = utf16_from_utf8(title);
    window.core_window = core_window;
    window.app_id = std::move(app_id);
    return desktop.add_window(std::move(window));
  }

  FakeDesktop desktop;
};

// The child window or else the application id leads to the app, and the listed window then carries
// the app's pid and process name in place of the host's. When neither leads to an app other than
// the host, the verdict is EmptyFrame. A cloaked frame is turned down even though its child would
// have named the calculator.
TEST_F(AppIdentity, AFrameWindowIsNamedAfterTheAppInsideIt) {
  struct Case {
    const char* what;
    std::optional<ProcessId> core_window;
    std::u16string app_id;
    std::optional<std::uint32_t> cloaked;
    WindowVerdict verdict;
    ProcessId pid;
    const char* process_name;
  };
  const std::u16string calculator_id = utf16_from_utf8(kCalculatorId);
  const Case cases[] = {
      {"the app's CoreWindow inside",
       kCalculatorPid,
       {},
       0,
       WindowVerdict::Listed,
       kCalculatorPid,
       "CalculatorApp.exe"},
      {"no child, found by its application id", std::nullopt, calculator_id, 0, WindowVerdict::Listed, kCalculatorPid,
       "CalculatorApp.exe"},
      {"the Settings app", kSettingsPid, {}, 0, WindowVerdict::Listed, kSettingsPid, "SystemSettings.exe"},
      {"no child and no application id", std::nullopt, {}, 0, WindowVerdict::EmptyFrame, 0, ""},
      {"an application id no running process has", std::nullopt, u"Gone.App_1!App", 0, WindowVerdict::EmptyFrame, 0,
       ""},
      {"a child of the frame host itself", kFrameHostPid, {}, 0, WindowVerdict::EmptyFrame, 0, ""},
      {"a suspended app's frame is cloaked", kCalculatorPid, {}, 2, WindowVerdict::Cloaked, 0, ""},
  };
  for (const auto& c : cases) {
    const auto handle = frame("Calculator", c.core_window, c.app_id);
    desktop.window(handle).cloaked = c.cloaked;
    // A new cache for each case keeps an app found for one frame from answering for the next.
    ListingCache cache;
    const auto screened = screen_window(desktop, desktop, cache, handle);
    EXPECT_EQ(screened.verdict, c.verdict) << c.what;
    // A frame that is not listed keeps pid 0 and an empty process name, so the host's own name
    // does not show up in its place.
    EXPECT_EQ(screened.info.pid, c.pid) << c.what;
    EXPECT_EQ(screened.info.process_name, c.process_name) << c.what;
    if (c.verdict == WindowVerdict::Listed) {
      EXPECT_EQ(screened.info.hwnd, handle) << c.what;
    }
    desktop.close_window(handle);
  }
}

// The exclusion is matched against the app inside the frame, not ApplicationFrameHost.exe, and
// without regard to case: "calculatorapp.exe" excludes CalculatorApp.exe.
TEST_F(AppIdentity, AFramesAppIsExcludedByItsOwnName) {
  const auto handle = frame("Calculator", kCalculatorPid);
  ListingCache cache;
  const std::vector<std::string> excluded{"calculatorapp.exe"};
  EXPECT_EQ(screen_window(desktop, desktop, cache, handle, excluded).verdict, WindowVerdict::ExcludedProcess);
}

// A minimised store app's CoreWindow leaves the frame: the frame stays on its
// card, and the running processes are searched at most once per frame.
TEST_F(AppIdentity, AFrameKeepsItsAppWhenTheChildLeavesAndIsSearchedForOnce) {
  WindowTracker tracker;
  const auto calculator = frame("Calculator", kCalculatorPid);
  const auto empty = frame("Starting", std::nullopt, u"Nobody.App_1!App");
  // The first pass lists the calculator through its child and finds no app for the second frame,
  // whose id no process has.
  diff_windows(tracker, desktop, desktop, t0());
  ASSERT_TRUE(tracker.window_map.contains(calculator));
  EXPECT_EQ(tracker.window_map.at(calculator).process_name, "CalculatorApp.exe");
  EXPECT_FALSE(tracker.window_map.contains(empty));
  // The count is taken after that first pass, so any search made by the later passes would show as
  // a difference.
  const auto scans = desktop.process_scans();

  // With the child gone and no application id on the frame, what is left to name the app is what
  // the tracker remembered about it.
  desktop.window(calculator).core_window.reset();
  desktop.window(calculator).minimized = true;
  // Three empty results mean that the frame was neither removed nor reported as changed. The
  // unchanged scan count below also covers the other frame, whose fruitless search must not be
  // repeated on every pass.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(diff_windows(tracker, desktop, desktop, t0()).empty());
  EXPECT_EQ(tracker.window_map.at(calculator).pid, kCalculatorPid);
  EXPECT_EQ(desktop.process_scans(), scans);

  // The app shows up in the frame that had none: it is listed at once.
  desktop.window(empty).core_window = kSettingsPid;
  // The remembered failure must not hide a child that appears later. One change is expected, since
  // the calculator's frame is still listed as before.
  const auto changes = diff_windows(tracker, desktop, desktop, t0());
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(std::get<Added>(changes[0]).window.process_name, "SystemSettings.exe");

  // A closed frame is forgotten.
  desktop.close_window(calculator);
  // The pass that finds the window closed also drops its entry from frame_apps. An entry left
  // behind could name the wrong app if the system gave the handle to a new window.
  diff_windows(tracker, desktop, desktop, t0());
  EXPECT_FALSE(tracker.listing_cache.frame_apps.contains(calculator));
}

// The two unreadable cases go opposite ways: if their token cannot be read the window counts as
// not elevated, but if ours cannot be read we count as not elevated, so an elevated program is
// still marked.
TEST_F(AppIdentity, AWindowIsElevatedOnlyWhenItsProgramRunsAsAdministratorAndWeDoNot) {
  struct Case {
    const char* what;
    std::optional<bool> theirs;
    std::optional<bool> ours;
    bool elevated;
  };
  const Case cases[] = {
      {"theirs elevated, ours not", true, false, true},
      {"both elevated", true, true, false},
      {"neither", false, false, false},
      {"their token unreadable", std::nullopt, false, false},
      {"ours unreadable, theirs elevated", true, std::nullopt, true},
  };
  for (const auto& c : cases) {
    // Both values are set anew for each case, because the fake desktop is shared by the whole
    // loop.
    desktop.set_elevated(kAdminPid, c.theirs);
    desktop.set_elevated(kTessaronPid, c.ours);
    const auto handle = desktop.add_app_window(kAdminPid, "Registry Editor");
    ListingCache cache;
    const auto screened = screen_window(desktop, desktop, cache, handle);
    ASSERT_EQ(screened.verdict, WindowVerdict::Listed) << c.what;
    EXPECT_EQ(screened.info.elevated, c.elevated) << c.what;
    desktop.close_window(handle);
  }
}

// Two groups: notepad's, and one holding notepad and an administrator's
// registry editor. The system refuses to show or minimise the elevated window.
class OutOfReach : public AppIdentity {
 protected:
  // The order matters: elevation is set before diff_windows, which marks the admin window out of
  // reach, and the groups are filled afterwards from the window_map that the pass produced. The
  // admin window comes first in its group, so snapshot index 0 is admin and index 1 is notepad.
  OutOfReach() {
    desktop.set_elevated(kAdminPid);
    notepad = desktop.add_app_window(kNotesPid, "notes");
    admin = desktop.add_app_window(kAdminPid, "Registry Editor");
    other = desktop.add_app_window(kCalculatorPid, "other");
    diff_windows(tracker, desktop, desktop, t0());
    auto tools = TrackedGroup::named("tools", testing::SequentialIds::id(1));
    tools.windows = {tracker.window_map.at(admin), tracker.window_map.at(notepad)};
    auto rest = TrackedGroup::named("rest", testing::SequentialIds::id(2));
    rest.windows = {tracker.window_map.at(other)};
    tracker.groups = {tools, rest};
  }

  WindowTracker tracker;
  WindowHandle notepad = 0, admin = 0, other = 0;
};

TEST_F(OutOfReach, TheSwitchLeavesAnElevatedWindowWhereItIsAndGivesTheForegroundToAnother) {
  // The listing alone has already reported the window, before any switch was tried.
  EXPECT_EQ(tracker.newly_out_of_reach, std::vector<WindowHandle>{admin});
  // Windows limits which process may set the foreground window, so our own process holds the input
  // before it switches.
  desktop.give_input_to(kTessaronPid);
  // The elevated window is made the group's last active one, the natural choice for the
  // foreground, so the switch has to pass it over and pick notepad.
  tracker.last_active.insert_or_assign(tracker.groups[0].id, admin);
  switch_to_group(tracker, desktop, tracker.groups[0].id);
  EXPECT_EQ(desktop.foreground_window(), notepad);
  switch_to_group(tracker, desktop, tracker.groups[1].id);
  EXPECT_TRUE(desktop.window(notepad).minimized);
  EXPECT_FALSE(desktop.window(admin).minimized);
  // Not even an attempt is allowed: no recorded call may name the elevated window, in either
  // switch.
  for (const auto& call : desktop.calls()) EXPECT_NE(call.window, admin);

  const IconCache icons{desktop, desktop};
  const auto snapshot = build_snapshot(tracker, icons, CaptureCache{}, t0());
  EXPECT_TRUE(snapshot[0].windows[0].out_of_reach);
  EXPECT_FALSE(snapshot[0].windows[1].out_of_reach);
}

// Where the token could not be read, the system's refusal tells: the window
// is out of reach from then on, and the log hears of it once.
TEST_F(OutOfReach, ARefusedShowCommandPutsTheWindowOutOfReach) {
  // Clearing both sets undoes what the constructor's pass learned, as if the token had told
  // nothing. The window itself is still elevated, so the fake goes on refusing.
  tracker.out_of_reach.clear();
  tracker.newly_out_of_reach.clear();
  desktop.give_input_to(kTessaronPid);
  // The first switch brings the window's group forward and the second leaves it. Between them they
  // must add one entry, not one for each switch.
  switch_to_group(tracker, desktop, tracker.groups[0].id);
  switch_to_group(tracker, desktop, tracker.groups[1].id);
  EXPECT_EQ(tracker.newly_out_of_reach, std::vector<WindowHandle>{admin});
  // The calls of the first round include the refused one, so they are cleared and the loop below
  // sees just the second round.
  desktop.clear_calls();
  switch_to_group(tracker, desktop, tracker.groups[0].id);
  switch_to_group(tracker, desktop, tracker.groups[1].id);
  for (const auto& call : desktop.calls()) EXPECT_NE(call.window, admin);
  EXPECT_EQ(tracker.newly_out_of_reach.size(), 1u);

  // Closed, it is forgotten.
  desktop.close_window(admin);
  diff_windows(tracker, desktop, desktop, t0());
  EXPECT_FALSE(tracker.out_of_reach.contains(admin));
}

}  // namespace
}  // namespace tessaron

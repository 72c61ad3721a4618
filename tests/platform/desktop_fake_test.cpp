// The fake desktop must answer like Win32 where the rules depend on it.
#include <gtest/gtest.h>

#include "platform/desktop_text.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

// The second argument of title is a buffer size that includes the terminator, so 4 leaves room for
// three characters. An unknown handle gives an empty title, not a failure.
TEST(FakeDesktop, TitlesAreCutLikeGetWindowText) {
  FakeDesktop desktop;
  const auto window = desktop.add_app_window(1, "abcdef");
  EXPECT_EQ(desktop.title(window, 512), u"abcdef");
  EXPECT_EQ(desktop.title(window, 4), u"abc");  // room for the terminator
  EXPECT_EQ(desktop.title(window + 1000, 512), u"");
}

TEST(FakeDesktop, ImagePathsFailForExitedAndUnreadableProcesses) {
  FakeDesktop desktop;
  desktop.add_process(1, "C:\\a.exe");
  desktop.add_unreadable_process(2);
  // 3 + 300 + 9 = 312 characters, beyond the 260 of MAX_PATH; the path must still come back whole.
  const std::string longer_than_max_path = "C:\\" + std::string(300, 'x') + "\\long.exe";
  desktop.add_process(3, longer_than_max_path);
  desktop.add_process(4, "C:\\b.exe");
  desktop.exit_process(4);
  EXPECT_EQ(desktop.image_path(1), u"C:\\a.exe");
  EXPECT_EQ(desktop.image_path(2), std::nullopt);
  EXPECT_EQ(desktop.image_path(3), utf16_from_utf8(longer_than_max_path));
  EXPECT_EQ(desktop.image_path(4), std::nullopt);
  // Each of the four lookups counts as an open, including the two that gave no path.
  EXPECT_EQ(desktop.process_opens(), 4u);
  // An exited process leaves the list, while an unreadable one stays in it although its path
  // cannot be had. The argument limits how many ids come back, as the next check shows with 2.
  EXPECT_EQ(desktop.process_ids(2048), (std::vector<ProcessId>{1, 2, 3}));
  EXPECT_EQ(desktop.process_ids(2), (std::vector<ProcessId>{1, 2}));
}

TEST(FakeDesktop, ShowingAndActivatingChangeStateAndAreRecorded) {
  FakeDesktop desktop;
  const auto a = desktop.add_app_window(1, "a");
  desktop.set_foreground(a);
  desktop.show_window(a, ShowCommand::Minimize);
  EXPECT_TRUE(desktop.is_minimized(a));
  // No other window exists to take over, so minimising the front window leaves nothing in front.
  EXPECT_EQ(desktop.foreground_window(), std::nullopt);
  desktop.show_window(a, ShowCommand::Restore);
  EXPECT_FALSE(desktop.is_minimized(a));
  // With nothing in front the lock lets the restore activate the window.
  EXPECT_EQ(desktop.foreground_window(), a);
  desktop.set_foreground_window(a);
  // The set_foreground call at the start is test setup and is not recorded; the show commands and
  // set_foreground_window are, in call order.
  EXPECT_EQ(desktop.calls(),
            (std::vector<DesktopCall>{
                {DesktopAction::Minimize, a}, {DesktopAction::Restore, a}, {DesktopAction::SetForeground, a}}));
}

// The foreground lock: SetForegroundWindow succeeds for the foreground
// process, the receiver of the last input, or anyone while nothing is in
// front; a restore runs in the window's own process under the same rule.
TEST(FakeDesktop, TheForegroundLock) {
  // Three separate processes, so that the caller, the owner of the front window and the owner of
  // the restored window can each be given or denied the right to activate.
  constexpr ProcessId kOurs = 4242, kOther = 7, kThird = 8;
  enum class Front { Nothing, Ours, Other };
  struct Case {
    const char* what;
    Front front;
    ProcessId input;
    bool ours_may;       // SetForegroundWindow from this process
    bool restore_takes;  // a restore of kThird's minimised window activates it
  };
  // An input of 0 matches none of the three processes, so in those rows the front window alone
  // decides. In the last row the input belongs to kThird: its own restore may activate, but a call
  // from our process may not.
  const Case cases[] = {
      {"nothing in front", Front::Nothing, 0, true, true},
      {"our window in front", Front::Ours, 0, true, false},
      {"we took the last input (a hotkey)", Front::Other, kOurs, true, false},
      {"another program in front with the input", Front::Other, kOther, false, false},
      {"the restored window's program took the input", Front::Other, kThird, false, true},
  };
  for (const auto& c : cases) {
    FakeDesktop desktop;
    desktop.set_current_process(kOurs);
    const auto ours = desktop.add_app_window(kOurs, "shelf");
    const auto other = desktop.add_app_window(kOther, "other");
    const auto third = desktop.add_app_window(kThird, "third");
    const auto front = c.front == Front::Ours    ? std::optional(ours)
                       : c.front == Front::Other ? std::optional(other)
                                                 : std::nullopt;
    desktop.set_foreground(front);
    desktop.give_input_to(c.input);
    desktop.window(third).minimized = true;
    // The lock governs activation alone: the window leaves its minimised state in every row, even
    // where the front window stays as it was.
    desktop.show_window(third, ShowCommand::Restore);
    EXPECT_FALSE(desktop.is_minimized(third)) << c.what;
    EXPECT_EQ(desktop.foreground_window(), c.restore_takes ? std::optional(third) : front) << c.what;

    // The restore may have brought the third window to the front, so the second half puts back the
    // row's starting state before trying the direct call.
    desktop.set_foreground(front);
    // The result and the front window must agree. Where the other window is already in front, the
    // return value alone tells success from refusal.
    EXPECT_EQ(desktop.set_foreground_window(other), c.ours_may) << c.what;
    EXPECT_EQ(desktop.foreground_window(), c.ours_may ? std::optional(other) : front) << c.what;
  }
}

TEST(FakeDesktop, MinimisingActivatesTheNextWindowUnlessAskedNotTo) {
  FakeDesktop desktop;
  const auto a = desktop.add_app_window(1, "a");
  const auto hidden = desktop.add_app_window(2, "hidden");
  const auto b = desktop.add_app_window(3, "b");
  // An invisible window must be passed over when the next one to activate is chosen, which leaves
  // b.
  desktop.window(hidden).visible = false;
  desktop.set_foreground(a);
  desktop.show_window(a, ShowCommand::MinimizeNoActivate);
  // This command leaves the foreground alone, even though the window in front is now minimised.
  EXPECT_EQ(desktop.foreground_window(), a);
  // The flag is cleared directly, not by a restore, so the plain Minimize starts from the same
  // state with a still in front.
  desktop.window(a).minimized = false;
  desktop.show_window(a, ShowCommand::Minimize);
  EXPECT_TRUE(desktop.is_minimized(a));
  EXPECT_EQ(desktop.foreground_window(), b);
}

// A program with normal rights cannot minimise or restore the windows of one
// run as administrator; run as administrator itself, it can.
TEST(FakeDesktop, ShowCommandsOnAnElevatedProgramsWindowAreRefusedUnlessWeAreElevatedToo) {
  for (const bool we_are_elevated : {false, true}) {
    FakeDesktop desktop;
    desktop.add_process(7, "C:\\admin.exe");
    desktop.set_elevated(7);
    // Our own process gets its level explicitly in both rounds, so the window's program stays
    // elevated and our side is all that varies.
    desktop.set_elevated(desktop.current_process_id(), we_are_elevated);
    const auto admin = desktop.add_app_window(7, "admin");
    // A refused command returns false and must also leave the window untouched, which the next
    // check confirms.
    EXPECT_EQ(desktop.show_window(admin, ShowCommand::MinimizeNoActivate), we_are_elevated);
    EXPECT_EQ(desktop.is_minimized(admin), we_are_elevated);
  }
}

// What each show command leaves of a window's size and state.
TEST(FakeDesktop, TheStatesAShowCommandChanges) {
  // One show command applied to a window: its shape and minimised flag before, and both after.
  struct Case {
    FakeShape shape;
    bool minimised;
    ShowCommand command;
    FakeShape shape_after;
    bool minimised_after;
  };
  // Restoring a minimised window brings back the shape it had, maximised or snapped. Restoring one
  // that is not minimised drops it to normal size instead. ShowNoActivate ends at normal size in
  // both of its rows, even from a minimised maximised window, so it is no substitute for Restore.
  const Case cases[] = {
      {FakeShape::Maximized, false, ShowCommand::MinimizeNoActivate, FakeShape::Maximized, true},
      {FakeShape::Maximized, true, ShowCommand::Restore, FakeShape::Maximized, false},
      {FakeShape::Snapped, true, ShowCommand::Restore, FakeShape::Snapped, false},
      {FakeShape::Maximized, false, ShowCommand::Restore, FakeShape::Normal, false},
      {FakeShape::Snapped, false, ShowCommand::Restore, FakeShape::Normal, false},
      {FakeShape::Maximized, false, ShowCommand::ShowNoActivate, FakeShape::Normal, false},
      {FakeShape::Maximized, true, ShowCommand::ShowNoActivate, FakeShape::Normal, false},
      {FakeShape::Normal, true, ShowCommand::Restore, FakeShape::Normal, false},
  };
  for (const auto& c : cases) {
    FakeDesktop desktop;
    const auto w = desktop.add_app_window(1, "w");
    // The starting state is written straight into the window, so the command under test is the
    // only one that runs.
    desktop.window(w).shape = c.shape;
    desktop.window(w).minimized = c.minimised;
    desktop.show_window(w, c.command);
    EXPECT_EQ(desktop.window(w).shape, c.shape_after) << static_cast<int>(c.command);
    EXPECT_EQ(desktop.is_minimized(w), c.minimised_after) << static_cast<int>(c.command);
    // A minimised window keeps WS_VISIBLE.
    EXPECT_NE(desktop.style(w) & kStyleVisible, 0u);
  }
  // Raising changes the z-order only.
  FakeDesktop desktop;
  const auto low = desktop.add_app_window(1, "low");
  desktop.add_app_window(2, "high");
  desktop.window(low).shape = FakeShape::Maximized;
  desktop.raise_window(low);
  // The list runs from the top of the z-order down, so its front is the topmost window.
  EXPECT_EQ(desktop.top_level_windows().front(), low);
  EXPECT_EQ(desktop.window(low).shape, FakeShape::Maximized);
  // No window was activated in this desktop, and raising one must not do so either.
  EXPECT_EQ(desktop.foreground_window(), std::nullopt);
}

TEST(FakeDesktop, OwnedWindowsHideWithTheirOwnerAndStayAboveIt) {
  FakeDesktop desktop;
  const auto owner = desktop.add_app_window(1, "Notepad");
  FakeWindow find;
  find.pid = 1;
  find.title = u"Find";
  // Ownership is what ties the dialog to the other window; sharing its process id is not what is
  // tested here.
  find.owner = owner;
  const auto dialog = desktop.add_window(find);
  const auto other = desktop.add_app_window(2, "other");
  // The dialog has to start visible for the hiding below to show.
  desktop.window(dialog).visible = true;
  desktop.show_window(owner, ShowCommand::MinimizeNoActivate);
  // Minimising the owner hides the dialog, and the restore below shows it again without a command
  // of its own.
  EXPECT_FALSE(desktop.is_visible(dialog));
  desktop.show_window(owner, ShowCommand::Restore);
  EXPECT_TRUE(desktop.is_visible(dialog));
  desktop.raise_window(owner);
  // Raising the owner takes its dialog along and keeps it directly above, so the owner itself ends
  // up second.
  EXPECT_EQ(desktop.top_level_windows(), (std::vector<WindowHandle>{dialog, owner, other}));
  EXPECT_EQ(desktop.owner(dialog), owner);
  EXPECT_EQ(desktop.owner(owner), std::nullopt);
}

TEST(FakeDesktop, NearestMonitorOfAWindow) {
  FakeDesktop desktop;
  // The middle monitor has no rectangle. It must not disturb the search for the nearest one, and
  // display_monitors leaves it out, giving two of three.
  desktop.set_monitors({Rect{0, 0, 1920, 1080}, std::nullopt, Rect{1920, 0, 2560, 1440}});
  FakeWindow window;
  // It spans x from 1800 to 2200: 120 pixels on the first monitor and 280 on the one starting at
  // 1920. The larger overlap wins, not the monitor holding the left edge.
  window.rect = {1800, 10, 400, 300};  // mostly on the second monitor
  const auto w = desktop.add_window(window);
  EXPECT_EQ(desktop.monitor_of_window(w), (Rect{1920, 0, 2560, 1440}));
  // It ends at x = -4900, so the monitor starting at 0 is nearer than the one starting at 1920.
  desktop.window(w).rect = {-5000, 10, 100, 100};  // off every monitor: the closest
  EXPECT_EQ(desktop.monitor_of_window(w), (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(desktop.display_monitors().size(), 2u);
}

}  // namespace
}  // namespace tessaron

// The desktop rules over the real Win32 layer, against real programs.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/ascii.h"
#include "desktop/fullscreen.h"
#include "desktop/group_switching.h"
#include "desktop/grouping.h"
#include "desktop/icon_cache.h"
#include "desktop/monitors.h"
#include "desktop/process_identity.h"
#include "desktop/shelf_window.h"
#include "desktop/window_capture.h"
#include "desktop/window_listing.h"
#include "platform/win32/desktop_win32.h"
#include "wine_apps.h"

namespace tessaron {
namespace {

using testing::handle_of;
using testing::OwnWindow;
using testing::StartedProgram;

// The size check comes first because text.size() - suffix.size() would wrap for a shorter text and
// substr would then throw. For C:\windows\notepad.exe (22 characters) and \notepad.exe (12), the
// comparison starts at position 10.
bool ends_with_ascii_icase(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         ascii_iequals(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

// Two notepads and a registry editor for the whole suite.
class Win32DesktopRules : public ::testing::Test {
 protected:
  // GoogleTest runs this once, before the suite's first test, so every test works on the same
  // three programs. A window that one test leaves minimised is still minimised for the next.
  static void SetUpTestSuite() {
    notepad_one = std::make_unique<StartedProgram>(L"notepad.exe");
    notepad_two = std::make_unique<StartedProgram>(L"notepad.exe");
    regedit = std::make_unique<StartedProgram>(L"regedit.exe");
    notepad_one_window = notepad_one->main_window();
    notepad_two_window = notepad_two->main_window();
    regedit_window = regedit->main_window();
  }
  // The programs are held in statics, which would otherwise live until the test program exits.
  // Resetting them here releases them as soon as the suite is done, last started first.
  static void TearDownTestSuite() {
    regedit.reset();
    notepad_two.reset();
    notepad_one.reset();
  }

  // The result points into `windows`, so it is good only while that vector lives unchanged. A
  // window that was not listed gives nullptr, which callers must check before reading a field.
  const WindowInfo* listed(const std::vector<WindowInfo>& windows, HWND window) {
    const auto it = std::ranges::find(windows, handle_of(window), &WindowInfo::hwnd);
    return it == windows.end() ? nullptr : &*it;
  }

  // Members are initialised in the order they are declared, so win32 has to stay above desktop,
  // which is obtained from it. GoogleTest builds the fixture anew for each test, so these two are
  // fresh every time, unlike the statics below.
  Win32Desktop win32;
  DesktopPlatform desktop = win32.platform();

  static inline std::unique_ptr<StartedProgram> notepad_one, notepad_two, regedit;
  static inline HWND notepad_one_window, notepad_two_window, regedit_window;
};

TEST_F(Win32DesktopRules, ListingFindsTheProgramsAndLeavesOutToolWindows) {
  // Both windows belong to this process, and apart from title and colour only the extended style
  // differs. The canvas being listed shows that the tool window is not missing merely because it
  // is the test's own.
  const OwnWindow tool(L"Tessaron test tool", WS_EX_TOOLWINDOW, RGB(0, 200, 0));
  const OwnWindow canvas(L"Tessaron test canvas", 0, RGB(200, 0, 0));
  ListingCache names;
  const auto windows = list_windows(desktop.windows, desktop.processes, names);

  const auto* one = listed(windows, notepad_one_window);
  const auto* two = listed(windows, notepad_two_window);
  const auto* editor = listed(windows, regedit_window);
  // Stops the test here if a program is missing, since the lines below dereference all three
  // pointers.
  ASSERT_TRUE(one && two && editor);
  EXPECT_TRUE(ascii_iequals(one->process_name, "notepad.exe")) << one->process_name;
  EXPECT_EQ(one->pid, notepad_one->pid());
  EXPECT_NE(one->title.find("Notepad"), std::string::npos) << one->title;
  EXPECT_EQ(two->pid, notepad_two->pid());
  EXPECT_TRUE(ascii_iequals(editor->process_name, "regedit.exe")) << editor->process_name;
  EXPECT_EQ(editor->pid, regedit->pid());
  EXPECT_FALSE(editor->title.empty());

  EXPECT_EQ(listed(windows, tool.handle()), nullptr);
  const auto* own = listed(windows, canvas.handle());
  ASSERT_TRUE(own);
  EXPECT_EQ(own->title, "Tessaron test canvas");
  EXPECT_EQ(own->process_name, "wine_desktop_tests.exe");
  // Every process was resolved once, failures included.
  for (const auto& w : windows) EXPECT_EQ(names.processes.at(w.pid).name, w.process_name);
}

TEST_F(Win32DesktopRules, TwoNotepadsFormOneGroup) {
  auto tracker = create_tracker(desktop.windows, desktop.processes);
  assign_initial_windows(tracker);
  const auto notepads =
      std::ranges::find_if(tracker.groups, [](const TrackedGroup& g) { return ascii_iequals(g.name, "notepad.exe"); });
  ASSERT_NE(notepads, tracker.groups.end());
  // The order of windows within a group is not what is tested, so both lists are sorted before
  // they are compared. Equality also rules out a third window or a duplicate in the group.
  std::vector<WindowHandle> members;
  for (const auto& w : notepads->windows) members.push_back(w.hwnd);
  std::ranges::sort(members);
  std::vector<WindowHandle> expected = {handle_of(notepad_one_window), handle_of(notepad_two_window)};
  std::ranges::sort(expected);
  EXPECT_EQ(members, expected);

  IconCache icons(desktop.icons, desktop.processes);
  // The icons are looked up before the snapshot is built from the same cache, because the snapshot
  // is expected to carry notepad's icon.
  look_up_icons(tracker, icons, desktop.processes);
  const auto snapshot = build_snapshot(tracker, icons, {}, std::chrono::steady_clock::now());
  const auto shown = std::ranges::find(snapshot, notepads->id, &WindowGroup::id);
  ASSERT_NE(shown, snapshot.end());
  EXPECT_EQ(shown->window_count, 2u);
  EXPECT_TRUE(ascii_iequals(shown->label, "notepad.exe"));
  ASSERT_TRUE(shown->icon);
  EXPECT_FALSE(shown->icon->empty());
}

TEST_F(Win32DesktopRules, FindsNotepadsPathInAnyCase) {
  for (const char* name : {"notepad.exe", "NOTEPAD.EXE", "NotePad.Exe"}) {
    const auto path = find_process_path(desktop.processes, name);
    ASSERT_TRUE(path) << name;
    // The leading backslash makes the match cover the whole file name: a path ending in
    // \mynotepad.exe would not pass.
    EXPECT_TRUE(ends_with_ascii_icase(*path, "\\notepad.exe")) << *path;
  }
  // An unknown name and an empty one both give nullopt, while process_name below answers an id it
  // cannot resolve with an empty string.
  EXPECT_EQ(find_process_path(desktop.processes, "no-such-program.exe"), std::nullopt);
  EXPECT_EQ(find_process_path(desktop.processes, ""), std::nullopt);
  EXPECT_TRUE(ends_with_ascii_icase(process_name(desktop.processes, notepad_one->pid()), "notepad.exe"));
  EXPECT_EQ(process_name(desktop.processes, 0xFFFFFFF0u), "");
}

TEST_F(Win32DesktopRules, NotepadsIconIsAnRgbaImage) {
  const auto path = process_image_path(desktop.processes, notepad_one->pid());
  ASSERT_TRUE(path);
  const auto icon = extract_icon(desktop.icons, *path);
  ASSERT_TRUE(icon);
  EXPECT_GT(icon->width(), 0u);
  EXPECT_GT(icon->height(), 0u);
  // Four bytes per pixel without row padding, so a 32 x 32 icon holds 4096 bytes. Widening the
  // width first keeps the product out of 32-bit arithmetic.
  EXPECT_EQ(icon->pixels().size(), std::size_t{icon->width()} * icon->height() * 4);
  EXPECT_TRUE(std::ranges::any_of(icon->pixels(), [](std::uint8_t b) { return b != 0; }));

  // Without a path the name is found in the system directory.
  IconCache cache(desktop.icons, desktop.processes);
  const auto by_name = cache.lookup("notepad.exe", std::nullopt);
  ASSERT_TRUE(by_name);
  EXPECT_FALSE(by_name->empty());
  EXPECT_EQ(extract_icon(desktop.icons, "C:\\no\\such\\file.exe"), std::nullopt);
}

TEST_F(Win32DesktopRules, CapturesAWindowOfThisProcessAtTheThumbnailWidth) {
  const OwnWindow canvas(L"Tessaron capture canvas", 0, RGB(220, 40, 20));
  const auto picture = capture_window(desktop.windows, desktop.capture, handle_of(canvas.handle()), 240);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 240u);
  // 640 x 480 keeps its 4:3 shape.
  EXPECT_EQ(picture->height(), 180u);
  const auto pixels = picture->pixels();
  // This counts bytes, not pixels: the picture has 240 * 180 * 4 = 172800 of them, so the bound
  // only rules out a picture that is blank or nearly so.
  const auto lit = std::ranges::count_if(pixels, [](std::uint8_t b) { return b != 0; });
  EXPECT_GT(lit, 100);
  // The client area's red comes out as R, G, B: the middle pixel.
  const auto middle = (std::size_t{90} * 240 + 120) * 4;
  // The index is (90 * 240 + 120) * 4 = 86880, the first byte of row 90, column 120. The three
  // channel values all differ, so a picture left in GDI's blue-first order would fail.
  EXPECT_EQ(pixels[middle], 220);
  EXPECT_EQ(pixels[middle + 1], 40);
  EXPECT_EQ(pixels[middle + 2], 20);
}

TEST_F(Win32DesktopRules, AnotherProcesssWindowStillCountsAsCaptured) {
  // Wine paints nothing for other processes' windows; the picture is still taken.
  const auto picture = capture_window(desktop.windows, desktop.capture, handle_of(notepad_one_window), 180);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 180u);
}

// Showing and minimising are asynchronous: each program carries the command
// out when it next takes its messages. Waits up to 10 s for the expected state.
bool settles(const std::function<bool()>& expected) {
  // 200 rounds of 50 ms make the 10 s. The condition may be evaluated up to 201 times, so it must
  // only look and change nothing.
  for (int i = 0; i < 200; ++i) {
    OwnWindow::pump_messages();
    if (expected()) return true;
    Sleep(50);
  }
  // One last look, for a state reached during the final sleep.
  return expected();
}

TEST_F(Win32DesktopRules, SwitchingGroupsMinimisesAndRestoresRealWindows) {
  auto tracker = create_tracker(desktop.windows, desktop.processes);
  assign_initial_windows(tracker);
  const auto id_of = [&](std::string_view name) {
    const auto it =
        std::ranges::find_if(tracker.groups, [&](const TrackedGroup& g) { return ascii_iequals(g.name, name); });
    // ASSERT_ macros return void and cannot be used in a lambda that returns an id, so a missing
    // group throws, which GoogleTest reports as a failure.
    if (it == tracker.groups.end()) throw std::runtime_error("group missing");
    return it->id;
  };
  const auto notepads = id_of("notepad.exe");
  const auto editors = id_of("regedit.exe");

  // Entering the notepads first makes them the group that the second switch leaves, and so the one
  // it is expected to minimise.
  switch_to_group(tracker, desktop.activation, notepads);
  switch_to_group(tracker, desktop.activation, editors);
  EXPECT_TRUE(settles(
      [&] { return IsIconic(notepad_one_window) && IsIconic(notepad_two_window) && !IsIconic(regedit_window); }));

  // The way back tests the other half: minimised windows are restored on entering their group, and
  // the editor goes down in turn.
  switch_to_group(tracker, desktop.activation, notepads);
  EXPECT_TRUE(settles([&] { return !IsIconic(notepad_one_window) && !IsIconic(notepad_two_window); }));
  EXPECT_TRUE(settles([&] { return IsIconic(regedit_window) != FALSE; }));

  // A minimised window is still listed.
  ListingCache names;
  const auto windows = list_windows(desktop.windows, desktop.processes, names);
  EXPECT_NE(listed(windows, regedit_window), nullptr);

  // The editor is still minimised from the last switch, so activating it has to restore it. This
  // also leaves none of the shared windows minimised for later tests.
  activate_window(desktop.activation, handle_of(regedit_window));
  EXPECT_TRUE(settles([&] { return !IsIconic(regedit_window); }));
}

// The one monitor of the virtual display is the primary (MONITORINFOF_PRIMARY).
TEST_F(Win32DesktopRules, MonitorsMatchTheVirtualDisplay) {
  const MonitorInfo display{0, 0, 0, 1920, 1080, kBaseDpi, true};
  EXPECT_EQ(enumerate_monitors(desktop.monitors), std::vector<MonitorInfo>{display});
  // There is no monitor 4 here, and the lookup falls back to the one display instead of failing.
  EXPECT_EQ(monitor_by_index(desktop.monitors, 4), display);
  EXPECT_EQ(spanned_monitor(desktop.monitors), display);
  EXPECT_EQ(choose_target_monitor(desktop.monitors, true, "top", MonitorSetting::numbered(0)), display);
  EXPECT_EQ(choose_target_monitor(desktop.monitors, false, "left", MonitorSetting::primary()), display);
  Win32MonitorSystem for_the_drag;
  EXPECT_EQ(for_the_drag.monitor_near({100, 100}), (DisplayMonitor{{0, 0, 1920, 1080}, kBaseDpi, true}));
}

TEST_F(Win32DesktopRules, FullScreenForegroundWindow) {
  // An ordinary window in the foreground comes first, to show that having a foreground window is
  // not enough to count as full screen.
  const OwnWindow small(L"Tessaron small", 0, RGB(1, 2, 3));
  SetForegroundWindow(small.handle());
  OwnWindow::pump_messages();
  EXPECT_FALSE(fullscreen_on(desktop.windows, desktop.monitors, Rect{0, 0, 1920, 1080}));
  // A WS_POPUP window without caption or border fills exactly the rectangle it is given, here the
  // whole display.
  const OwnWindow cover(L"Tessaron cover", 0, RGB(1, 2, 3), RECT{0, 0, 1920, 1080}, WS_POPUP | WS_VISIBLE);
  SetForegroundWindow(cover.handle());
  OwnWindow::pump_messages();
  // Windows may refuse a foreground change, and the check below would then judge some other
  // window, so the test stops here in that case.
  ASSERT_EQ(GetForegroundWindow(), cover.handle());
  EXPECT_TRUE(fullscreen_on(desktop.windows, desktop.monitors, Rect{0, 0, 1920, 1080}));
}

TEST_F(Win32DesktopRules, FindsTheShelfWindowOfThisProcessOnly) {
  EXPECT_EQ(find_shelf_window(desktop.windows), std::nullopt);
  // The shelf is a tool window, a kind that list_windows leaves out, so finding it must not depend
  // on that listing.
  const OwnWindow shelf(L"Tessaron Shelf", WS_EX_TOOLWINDOW, RGB(0, 0, 0));
  EXPECT_EQ(find_shelf_window(desktop.windows), handle_of(shelf.handle()));
}

}  // namespace
}  // namespace tessaron

// What the worker signals the shelf: full screen, the cursor under auto-hide, hotkeys and another start's request.
#include "worker/worker.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "worker_fixture.h"

namespace tessaron::worker_test {
namespace {

TEST_F(WorkerTest, FullScreenWithAutoHideOffTogglesOnEntryAndOnExit) {
  open_shelf();
  start();
  poll();
  // (Its new size also brings a new picture, and a snapshot with it.)
  desktop.window(notepad).rect = kMonitor;
  desktop.set_foreground(notepad);
  EXPECT_EQ(signals(), std::vector<std::string>{"ToggleVisibility"});
  EXPECT_TRUE(poll().empty());  // staying full screen sends nothing more
  desktop.set_foreground(editor);
  EXPECT_EQ(signals(), std::vector<std::string>{"ToggleVisibility"});
  EXPECT_TRUE(poll().empty());
}

TEST_F(WorkerTest, FullScreenWithAutoHideOnHidesOnEntryAndSaysNothingOnExit) {
  shared->auto_hide.store(true);
  cursor.move_to({100, 500});  // within the reach: no cursor signal
  open_shelf();
  start();
  poll();
  desktop.window(notepad).rect = kMonitor;
  desktop.set_foreground(notepad);
  EXPECT_EQ(signals(), std::vector<std::string>{"Hide"});
  desktop.set_foreground(std::nullopt);
  EXPECT_TRUE(poll().empty());
}

TEST_F(WorkerTest, FullScreenHideComesAfterTheCursorsPeekSoTheShelfHides) {
  shared->auto_hide.store(true);
  cursor.move_to({2, 500});  // at the edge: peeks on every poll
  open_shelf();
  start();
  EXPECT_EQ(signals(), std::vector<std::string>{"Peek"});
  desktop.window(notepad).rect = kMonitor;
  desktop.set_foreground(notepad);
  // The shelf acts on the last signal it drains.
  EXPECT_EQ(signals(), (std::vector<std::string>{"Peek", "Hide"}));
  EXPECT_EQ(signals(), std::vector<std::string>{"Peek"});
}

// The poll notices a change of the monitors (Wine announces none), once per
// change; a poll that cannot read them says nothing.
TEST_F(WorkerTest, AChangeOfTheMonitorsIsToldToTheShelfOnce) {
  open_shelf();
  start();
  poll();
  EXPECT_TRUE(signals().empty());
  const struct {
    const char* name;
    std::vector<std::optional<Rect>> monitors;
    std::vector<std::uint32_t> dpis;
    std::vector<std::string> told;
  } steps[] = {
      {"a resolution change", {Rect{0, 0, 1280, 1024}}, {}, {"MonitorsChanged"}},
      {"nothing changed", {Rect{0, 0, 1280, 1024}}, {}, {}},
      {"a second monitor", {Rect{0, 0, 1280, 1024}, Rect{1280, 0, 1920, 1080}}, {}, {"MonitorsChanged"}},
      {"none readable", {std::nullopt}, {}, {}},
      {"the two again", {Rect{0, 0, 1280, 1024}, Rect{1280, 0, 1920, 1080}}, {}, {}},
      {"the first at 150 %", {Rect{0, 0, 1280, 1024}, Rect{1280, 0, 1920, 1080}}, {144}, {"MonitorsChanged"}},
  };
  for (const auto& step : steps) {
    desktop.set_monitors(step.monitors);
    desktop.set_monitor_dpis(step.dpis);
    EXPECT_EQ(signals(), step.told) << step.name;
  }
}

TEST_F(WorkerTest, CursorTestRunsOnlyWithAutoHide) {
  open_shelf();
  start();
  poll();
  cursor.move_to({3, 500});
  EXPECT_TRUE(signals().empty());
  shared->auto_hide.store(true);
  EXPECT_EQ(signals(), std::vector<std::string>{"Peek"});
  EXPECT_EQ(signals(), std::vector<std::string>{"Peek"});  // again on every poll
  cursor.move_to({900, 500});
  EXPECT_EQ(signals(), std::vector<std::string>{"Hide"});
  cursor.make_unknown();  // counts as far away: hide
  EXPECT_EQ(signals(), std::vector<std::string>{"Hide"});
  shared->dock.store(DockPosition::Right);  // right: the unknown cursor is neither at the edge nor far
  EXPECT_TRUE(signals().empty());
  shared->icon_only.store(true);
  shared->dock.store(DockPosition::Left);
  cursor.move_to({61, 500});
  EXPECT_EQ(signals(), std::vector<std::string>{"Hide"});
}

TEST_F(WorkerTest, TheToggleHotkeyAndTheTraysToggleReachTheShelfWithAutoHideOnOrOff) {
  config.hotkeys = {{"toggle_shelf", "Ctrl+Alt+H"}};
  cursor.move_to({100, 500});  // over the shelf: the cursor test says nothing
  open_shelf();
  start();
  poll();
  for (const bool auto_hide : {false, true}) {
    shared->auto_hide.store(auto_hide);
    hotkeys.press(1);
    tray->send(TrayCommand::ToggleShelf);
    EXPECT_EQ(poll_kinds(), (std::vector<std::string>{"ToggleVisibility", "ToggleVisibility"})) << auto_hide;
  }
  EXPECT_EQ(hotkeys.passed_on(), 2);
}

// Under auto-hide a shelf shown on request would be sent off again by the
// cursor, far away at that moment, at the very next poll.
TEST_F(WorkerTest, AShelfShownOnRequestStaysUntilTheCursorHasBeenToIt) {
  config.hotkeys = {{"toggle_shelf", "Ctrl+Alt+H"}};
  bool another_start = false;
  show_requested = [&] { return std::exchange(another_start, false); };
  const struct {
    const char* request;
    std::function<void()> ask;
    std::string signal;
  } cases[] = {
      {"another start", [&] { another_start = true; }, "ShowShelf"},
      {"the tray's Toggle Shelf", [&] { tray->send(TrayCommand::ToggleShelf); }, "ToggleVisibility"},
      {"the toggle hotkey", [&] { hotkeys.press(1); }, "ToggleVisibility"},
  };
  shared->auto_hide.store(true);
  open_shelf();
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    cursor.move_to({900, 500});
    EXPECT_EQ(signals(), std::vector<std::string>{"Hide"}) << "far away: the shelf slides out";
    c.ask();
    EXPECT_EQ(signals(), std::vector<std::string>{c.signal}) << "no Hide with the request";
    EXPECT_TRUE(signals().empty()) << "nor later, while the cursor stays away";
    cursor.move_to({150, 500});  // within reach, on the shelf
    EXPECT_TRUE(signals().empty());
    cursor.move_to({900, 500});
    EXPECT_EQ(signals(), std::vector<std::string>{"Hide"}) << "it has been there: leaving hides again";
  }
}

TEST_F(WorkerTest, AHotkeySwitchIsSentWithThePollsSnapshot) {
  config.hotkeys = {{"next_group", "Ctrl+Alt+Down"}, {"switch_group_12", "Ctrl+Alt+2"}};
  open_shelf();
  start();
  poll();
  const auto first = worker->tracker().groups[0].id;
  const auto second = worker->tracker().groups[1].id;
  EXPECT_EQ(worker->tracker().active_group, first);
  hotkeys.press(1);  // next_group
  const auto sent = poll();
  EXPECT_EQ(worker->tracker().active_group, second);
  ASSERT_EQ(sent.size(), 1u);
  const auto& groups = std::get<UpdateGroups>(sent[0]).groups;
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_TRUE(groups[1].is_active);
  hotkeys.press(2);  // switch_group_12: only two groups, nothing happens and nothing is sent
  EXPECT_TRUE(poll().empty());
  EXPECT_EQ(worker->tracker().active_group, second);
}

TEST_F(WorkerTest, AnotherStartsRequestShowsTheShelfOnceAfterTheTrayCommands) {
  // Requests from other starts that the worker has not taken yet.
  int pending = 0;
  show_requested = [&] {
    if (pending == 0) return false;
    --pending;
    return true;
  };
  open_shelf();
  start();
  poll();
  EXPECT_TRUE(signals().empty());
  pending = 1;
  tray->send(TrayCommand::OpenConfig);
  EXPECT_EQ(poll_kinds(), (std::vector<std::string>{"OpenSettings", "ShowShelf"}));
  EXPECT_TRUE(signals().empty());
  // The shelf decides what a request means under auto-hide; the worker passes each one on.
  shared->auto_hide.store(true);
  cursor.move_to({100, 500});  // over the shelf: the cursor test says nothing
  for (int request = 0; request < 2; ++request) {
    pending = 1;
    EXPECT_EQ(signals(), std::vector<std::string>{"ShowShelf"});
  }
  // A request that comes with Quit is not taken, then or later: the program is ending.
  pending = 1;
  tray->send(TrayCommand::Quit);
  EXPECT_TRUE(poll().empty());
  EXPECT_TRUE(poll().empty());
  EXPECT_EQ(pending, 1);
}

}  // namespace
}  // namespace tessaron::worker_test

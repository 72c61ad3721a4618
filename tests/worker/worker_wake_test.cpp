// Between polls the worker waits for work: commands, hotkeys and window
// events are handled when they arrive, and the poll keeps its period.
#include <gtest/gtest.h>

#include "worker_fixture.h"

namespace tessaron::worker_test {
namespace {

using Waits = std::vector<FakeWorkerWaker::WaitRecord>;

class WorkerWakeTest : public WorkerTest {
 protected:
  // Started, with its first poll done and its snapshot taken.
  void start_and_poll() {
    config.hotkeys = {{"next_group", "Ctrl+Alt+Down"}};
    open_shelf();
    start();
    poll();
    profile = {};
  }
  std::uint64_t calls_of(std::string_view step) const {
    const auto* found = profile.find(step);
    return found ? found->calls : 0;
  }
  // The active group of every snapshot in the inbox, oldest first.
  std::vector<std::optional<GroupId>> snapshot_actives() {
    std::vector<std::optional<GroupId>> actives;
    for (const auto& message : drain()) {
      const auto* update = std::get_if<UpdateGroups>(&message);
      if (!update) continue;
      std::optional<GroupId> active;
      for (const auto& group : update->groups) {
        if (group.is_active) active = group.id;
      }
      actives.push_back(active);
    }
    return actives;
  }
  std::int32_t hotkey_id() const { return hotkeys.registered().begin()->first; }
};

TEST_F(WorkerWakeTest, WithNothingArrivingItSleepsUntilItsNextPoll) {
  start_and_poll();
  const auto before = clock.now();
  worker->wait_for_next_poll();
  EXPECT_EQ(waker.waits(), (Waits{{500ms, 500ms, Wake::TimeUp}}));
  EXPECT_EQ(clock.now() - before, 500ms);
  EXPECT_TRUE(drain().empty());
  EXPECT_EQ(calls_of("event listing"), 0u);
}

// Each source wakes the worker at once; it does what was asked without a
// poll and waits out the rest of the period.
TEST_F(WorkerWakeTest, ACommandAHotkeyAndATrayChoiceAreHandledWhenTheyArrive) {
  start_and_poll();
  const auto notes = group_of(notepad).id;
  const auto editors = group_of(editor).id;
  const auto active_is = [this](GroupId id) {
    return [this, id](const std::vector<InboxMessage>&) { return worker->tracker().active_group == id; };
  };
  struct Case {
    const char* name;
    std::function<void()> arrive;
    // What the desktop or the shelf shows of it.
    std::function<bool(const std::vector<InboxMessage>&)> handled;
    // The arrival is waited for, then the rest of the period; after a hotkey
    // the worker looks for its key's release 30 ms later.
    Waits waits;
  };
  const Waits plain{{500ms, 120ms, Wake::Work}, {380ms, 380ms, Wake::TimeUp}};
  const Case cases[] = {
      {"shelf command", [&] { commands->send(SwitchToGroup{editors}); }, active_is(editors), plain},
      {"hotkey", [&] { hotkeys.press(hotkey_id()); }, active_is(notes),
       Waits{{500ms, 120ms, Wake::Work}, {30ms, 30ms, Wake::TimeUp}, {350ms, 350ms, Wake::TimeUp}}},
      {"tray", [&] { tray->send(TrayCommand::OpenConfig); },
       [](const std::vector<InboxMessage>& sent) {
         return std::any_of(sent.begin(), sent.end(), [](const auto& m) { return kind(m) == "OpenSettings"; });
       },
       plain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto earlier = waker.waits().size();
    waker.arrive_after(120ms, c.arrive);
    worker->wait_for_next_poll();
    const Waits waits(waker.waits().begin() + static_cast<std::ptrdiff_t>(earlier), waker.waits().end());
    EXPECT_EQ(waits, c.waits);
    EXPECT_TRUE(c.handled(drain()));
  }
  EXPECT_EQ(worker->poll_count(), 1u);
  EXPECT_EQ(calls_of("listing"), 0u);
}

// The shelf shows the new active group at once, not at a later poll.
TEST_F(WorkerWakeTest, ASwitchSendsASnapshotAtOnce) {
  start_and_poll();
  const auto editors = group_of(editor).id;
  waker.arrive_after(40ms, [&] { hotkeys.press(hotkey_id()); });
  waker.arrive_after(300ms, [&] { commands->send(SwitchToGroup{group_of(notepad).id}); });
  worker->wait_for_next_poll();
  EXPECT_EQ(snapshot_actives(), (std::vector<std::optional<GroupId>>{editors, group_of(notepad).id}));
  // Activating a window of the same group is no switch: nothing is sent.
  waker.arrive_after(10ms, [&] { commands->send(ActivateWindow{notepad}); });
  worker->wait_for_next_poll();
  EXPECT_TRUE(drain().empty());
}

// A command sent after the worker last looked at its inputs but before it
// waits still wakes that wait: the ring is not cleared by looking.
TEST_F(WorkerWakeTest, ACommandSentJustBeforeTheWaitIsNotLost) {
  start_and_poll();
  const auto editors = group_of(editor).id;
  waker.before_next_wait([&] { commands->send(SwitchToGroup{editors}); });
  worker->wait_for_next_poll();
  ASSERT_FALSE(waker.waits().empty());
  EXPECT_EQ(waker.waits().front(), (FakeWorkerWaker::WaitRecord{500ms, 0ms, Wake::Work}));
  EXPECT_EQ(worker->tracker().active_group, editors);
  EXPECT_EQ(waker.rings(), 1);
}

TEST_F(WorkerWakeTest, AWindowEventBringsAListingSoonAfterWithoutAPoll) {
  start_and_poll();
  WindowHandle opened = 0;
  waker.arrive_after(200ms, [&] {
    opened = desktop.add_app_window(kEditor, "more.txt - Editor");
    waker.deliver({DesktopEventKind::Created, opened});
  });
  worker->wait_for_next_poll();
  EXPECT_EQ(waker.waits(),
            (Waits{{500ms, 200ms, Wake::Work}, {15ms, 15ms, Wake::TimeUp}, {285ms, 285ms, Wake::TimeUp}}));
  EXPECT_EQ(calls_of("event listing"), 1u);
  EXPECT_EQ(calls_of("listing"), 0u);
  EXPECT_EQ(group_of(opened).id, group_of(editor).id);
  EXPECT_EQ(poll_kinds().front(), "UpdateGroups");  // the listing's snapshot, then the poll's
  // The poll files the change as its own: it tries the new window, and only it
  // (it paints nothing, and lies under the notepad).
  EXPECT_TRUE(capture.contains("[capture] captured=0, failed=1"));
}

// A new program's card goes out as soon as its window is listed; the shell's
// icon, which can take tens of milliseconds, follows in a snapshot of its own.
TEST_F(WorkerWakeTest, ANewProgramsCardIsSentBeforeItsIcon) {
  start_and_poll();
  constexpr ProcessId kViewer = 300;
  desktop.add_process(kViewer, "C:\\Tools\\viewer.exe");
  desktop.add_file("C:\\Tools\\viewer.exe", BgraBitmap{2, 2, std::vector<std::uint8_t>(16, 0xff)});
  waker.arrive_after(100ms, [&] {
    waker.deliver({DesktopEventKind::Created, desktop.add_app_window(kViewer, "photo.png - Viewer")});
  });
  worker->wait_for_next_poll();
  // Whether the viewer's card had its icon, snapshot by snapshot.
  std::vector<bool> with_icon;
  for (const auto& message : drain()) {
    const auto* update = std::get_if<UpdateGroups>(&message);
    if (!update) continue;
    for (const auto& group : update->groups) {
      if (group.label == "viewer.exe") with_icon.push_back(group.icon.has_value());
    }
  }
  EXPECT_EQ(with_icon, (std::vector<bool>{false, true}));
  EXPECT_EQ(desktop.icon_extractions(), 3u);  // notepad's and the editor's at the first poll, then the viewer's
}

// A window announced at its creation, before it has a title (under Wine no
// later event says it got one), is looked for again 100 ms later, not left
// to the next poll.
TEST_F(WorkerWakeTest, AWindowNotYetListableAtItsCreationIsLookedForAgain) {
  start_and_poll();
  WindowHandle opened = 0;
  waker.arrive_after(100ms, [&] {
    opened = desktop.add_app_window(kEditor, "");
    waker.deliver({DesktopEventKind::Created, opened});
  });
  waker.arrive_after(150ms, [&] { desktop.set_title(opened, "more.txt - Editor"); });
  log::Capture capture;
  worker->wait_for_next_poll();
  EXPECT_TRUE(capture.contains("[events] New windows found between polls: 1"));
  // Listings at 115 ms (nothing yet) and 155 ms (the window); none after.
  EXPECT_EQ(calls_of("event listing"), 2u);
  EXPECT_EQ(calls_of("listing"), 0u);
  EXPECT_EQ(group_of(opened).id, group_of(editor).id);

  // A window that never becomes listable costs six more listings, 40 ms apart, then waits for the poll.
  worker->poll();
  profile = {};
  waker.arrive_after(50ms, [&] { waker.deliver({DesktopEventKind::Created, desktop.add_app_window(kEditor, "")}); });
  worker->wait_for_next_poll();
  EXPECT_EQ(calls_of("event listing"), 7u);
}

// A window's burst of events, and a title that ticks ten times a second,
// cost one listing per burst and at most one listing per 100 ms.
TEST_F(WorkerWakeTest, EventsCoalesceIntoSpacedListings) {
  start_and_poll();
  const auto opened = desktop.add_app_window(kEditor, "more.txt - Editor");
  waker.arrive_after(10ms, [&] {
    for (const auto kind : {DesktopEventKind::Created, DesktopEventKind::Shown, DesktopEventKind::NameChanged,
                            DesktopEventKind::Foreground}) {
      waker.deliver({kind, opened});
    }
  });
  waker.arrive_after(20ms, [&] { waker.deliver({DesktopEventKind::Shown, opened}); });
  worker->wait_for_next_poll();
  EXPECT_EQ(calls_of("event listing"), 1u);
  EXPECT_EQ(snapshot_actives().size(), 1u);

  worker->poll();
  drain();
  profile = {};
  const auto earlier_waits = waker.waits().size();
  for (int tick = 1; tick <= 9; ++tick) {
    waker.arrive_after(tick * 50ms, [&, tick] {
      desktop.set_title(editor, "notes.txt - Editor " + std::to_string(tick));
      waker.deliver({DesktopEventKind::NameChanged, editor});
    });
  }
  worker->wait_for_next_poll();
  // Events at 50, 100, ... 450 ms: the first listing 15 ms after the first
  // event, then one 100 ms after the other, each answering the events since.
  EXPECT_EQ(calls_of("event listing"), 5u);
  EXPECT_EQ(snapshot_actives().size(), 5u);
  EXPECT_EQ(waker.waits().size() - earlier_waits, 15u);  // 9 arrivals, 5 listings due, the rest of the period
}

TEST_F(WorkerWakeTest, EventsAboutWindowsOutsideTheGroupsBringNoListing) {
  start_and_poll();
  const WindowHandle stranger = 987654;
  waker.arrive_after(30ms, [&] {
    for (const auto kind : {DesktopEventKind::Destroyed, DesktopEventKind::Hidden, DesktopEventKind::NameChanged,
                            DesktopEventKind::MinimizeStarted, DesktopEventKind::MinimizeEnded}) {
      waker.deliver({kind, stranger});
    }
  });
  worker->wait_for_next_poll();
  EXPECT_EQ(calls_of("event listing"), 0u);
  // The same events about a window in the groups do bring one.
  waker.arrive_after(30ms, [&] {
    desktop.close_window(editor);
    waker.deliver({DesktopEventKind::Destroyed, editor});
  });
  worker->wait_for_next_poll();
  EXPECT_EQ(calls_of("event listing"), 1u);
  EXPECT_FALSE(worker->tracker().window_map.contains(editor));
}

// The poll's period is counted from the end of the last poll, whatever
// arrived in between; Quit from the tray ends the loop at once.
TEST_F(WorkerWakeTest, RunPollsEveryIntervalAndEndsAtQuit) {
  config.poll_interval_ms = 250;
  open_shelf();
  make_worker(clock);
  waker.arrive_after(100ms, [&] { tray->send(TrayCommand::OpenConfig); });
  waker.arrive_after(600ms, [&] { tray->send(TrayCommand::Quit); });
  worker->run();
  EXPECT_EQ(waker.waits(), (Waits{{250ms, 100ms, Wake::Work},
                                  {150ms, 150ms, Wake::TimeUp},
                                  {250ms, 250ms, Wake::TimeUp},
                                  {250ms, 100ms, Wake::Work}}));
  EXPECT_EQ(worker->poll_count(), 3u);
  EXPECT_EQ(exit_codes, std::vector<int>{0});
}

}  // namespace
}  // namespace tessaron::worker_test

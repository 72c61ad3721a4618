#include "worker/worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "platform/fake/compositor_fake.h"
#include "platform/fake/cursor_fake.h"
#include "platform/fake/desktop_fake.h"
#include "platform/fake/hotkey_fake.h"

namespace tessaron {
namespace {

using namespace std::chrono_literals;

constexpr ProcessId kOwnPid = 4242;
constexpr ProcessId kNotepad = 100;
constexpr ProcessId kEditor = 200;
constexpr Rect kMonitor{0, 0, 1920, 1080};

// Predictable group ids: 00000001-..., 00000002-..., in creation order.
GroupIdSource counting_ids() {
  auto next = std::make_shared<std::uint8_t>(0);
  return [next] {
    std::array<std::uint8_t, 16> bytes{};
    bytes[3] = ++*next;
    return GroupId::from_random_bytes(bytes);
  };
}

std::vector<std::uint8_t> painted(std::int32_t width, std::int32_t height) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0x80);
}

std::string kind(const InboxMessage& message) {
  return std::visit(
      [](const auto& m) -> std::string {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, UpdateGroups>) return "UpdateGroups";
        if constexpr (std::is_same_v<T, ToggleVisibility>) return "ToggleVisibility";
        if constexpr (std::is_same_v<T, OpenSettings>) return "OpenSettings";
        if constexpr (std::is_same_v<T, Peek>) return "Peek";
        if constexpr (std::is_same_v<T, ShowShelf>) return "ShowShelf";
        return "Hide";
      },
      message);
}

class WorkerTest : public ::testing::Test {
 protected:
  WorkerTest() {
    desktop.set_monitors({kMonitor});
    desktop.set_current_process(kOwnPid);
    desktop.add_process(kOwnPid, "C:\\Tessaron\\tessaron.exe");
    desktop.add_process(kNotepad, "C:\\windows\\system32\\notepad.exe");
    desktop.add_process(kEditor, "C:\\Tools\\editor.exe");
    FakeWindow note;
    note.pid = kNotepad;
    note.title = u"Untitled - Notepad";
    note.rect = {100, 100, 40, 30};
    note.pixels = painted(40, 30);
    notepad = desktop.add_window(note);
    editor = desktop.add_app_window(kEditor, "notes.txt - Editor");
  }

  // The shelf window the main thread opens; found by the worker's search.
  void open_shelf() {
    FakeWindow shelf;
    shelf.pid = kOwnPid;
    shelf.title = u"Tessaron Shelf";
    shelf.extended_style = kExStyleToolWindow;
    shelf.rect = {0, 0, 200, 1080};
    shelf_window = desktop.add_window(shelf);
  }

  void start() {
    make_worker();
    worker->start();
  }

  void make_worker() {
    WorkerServices services{desktop.platform(), hotkeys, compositor, cursor, *active_clock};
    services.start_tray = [this]() -> std::optional<Receiver<TrayCommand>> {
      if (!with_tray) return std::nullopt;
      auto [sender, receiver] = make_channel<TrayCommand>();
      tray = std::move(sender);
      return std::move(receiver);
    };
    services.is_dragging = [this] { return dragging; };
    if (show_requested) services.show_requested = show_requested;
    services.save_groups = [this](const std::vector<PersistedGroup>& groups) -> Status {
      saved = groups;
      if (save_error) return Error{*save_error};
      return success();
    };
    services.exit_process = [this](int code) { exit_codes.push_back(code); };
    services.new_group_id = counting_ids();
    services.last_expanded = &last_expanded;
    auto [commands_sender, commands_receiver] = make_channel<WorkerCommand>();
    commands = std::move(commands_sender);
    worker = std::make_unique<Worker>(config, persisted, inbox_sender, std::move(commands_receiver), shared, kMonitor,
                                      std::move(services));
  }

  std::vector<InboxMessage> poll() {
    worker->poll();
    clock.advance(std::chrono::milliseconds(config.poll_interval_ms));
    return drain();
  }
  std::vector<std::string> poll_kinds() {
    std::vector<std::string> kinds;
    for (const auto& m : poll()) kinds.push_back(kind(m));
    return kinds;
  }
  // The poll's messages other than snapshots.
  std::vector<std::string> signals() {
    auto kinds = poll_kinds();
    std::erase(kinds, "UpdateGroups");
    return kinds;
  }
  std::vector<InboxMessage> drain() {
    std::vector<InboxMessage> messages;
    for (auto r = inbox.try_receive(); r.status == ReceiveStatus::Item; r = inbox.try_receive()) {
      messages.push_back(std::move(*r.item));
    }
    return messages;
  }
  const TrackedGroup& group_of(WindowHandle hwnd) const {
    for (const auto& group : worker->tracker().groups) {
      for (const auto& window : group.windows) {
        if (window.hwnd == hwnd) return group;
      }
    }
    throw std::runtime_error("no group");
  }
  std::size_t lines_with(std::string_view fragment) const {
    const auto messages = capture.messages();
    return std::count_if(messages.begin(), messages.end(),
                         [&](const std::string& m) { return m.find(fragment) != std::string::npos; });
  }

  log::Capture capture;
  FakeDesktop desktop;
  FakeHotkeyHost hotkeys;
  FakeCompositor compositor;
  FakeCursorSource cursor;
  ManualWorkerClock clock;
  WorkerClock* active_clock = &clock;
  std::shared_ptr<SharedState> shared = std::make_shared<SharedState>();
  SharedCell<std::optional<GroupId>> last_expanded;
  AppConfig config;
  std::vector<PersistedGroup> persisted;
  std::pair<Sender<InboxMessage>, Receiver<InboxMessage>> inbox_channel = make_channel<InboxMessage>();
  Sender<InboxMessage>& inbox_sender = inbox_channel.first;
  Receiver<InboxMessage>& inbox = inbox_channel.second;
  std::optional<Sender<WorkerCommand>> commands;
  std::optional<Sender<TrayCommand>> tray;
  bool with_tray = true;
  bool dragging = false;
  // Unset: the services' default, which never asks for the shelf.
  std::function<bool()> show_requested;
  std::vector<PersistedGroup> saved;
  std::optional<std::string> save_error;
  std::vector<int> exit_codes;
  WindowHandle notepad = 0;
  WindowHandle editor = 0;
  WindowHandle shelf_window = 0;
  std::unique_ptr<Worker> worker;
};

TEST_F(WorkerTest, StartBuildsGroupsRegistersHotkeysAndFindsTheShelf) {
  config.hotkeys = {{"next_group", "Ctrl+Alt+Down"}};
  persisted = {{"Writing", {"editor.exe", "WORDPAD.EXE"}}};
  open_shelf();
  start();

  ASSERT_EQ(worker->tracker().groups.size(), 2u);
  EXPECT_EQ(worker->tracker().groups[0].name, "Writing");
  EXPECT_EQ(group_of(editor).name, "Writing");
  EXPECT_EQ(group_of(notepad).name, "notepad.exe");
  EXPECT_EQ(worker->tracker().active_group, worker->tracker().groups[0].id);
  EXPECT_TRUE(capture.contains("tessaron: Initial groups built groups=2"));
  EXPECT_TRUE(capture.contains("tessaron: Hotkeys registered registered=1"));
  EXPECT_EQ(hotkeys.registered().size(), 1u);

  EXPECT_EQ(worker->shelf_window(), shelf_window);
  EXPECT_TRUE(capture.contains("tessaron: Found shelf HWND for DWM thumbnails hwnd=" + std::to_string(shelf_window)));
  // The drag procedure is the shelf window's own thread's business.
  EXPECT_FALSE(capture.contains("Drag subclass installed"));
  EXPECT_EQ(clock.slept(), 100ms);  // found at the first look, after its pause
}

TEST_F(WorkerTest, TheWindowTheShelfHandsOverWinsOverATitleMatch) {
  // The settings window also carries the program's name and may come first.
  FakeWindow settings;
  settings.pid = kOwnPid;
  settings.title = u"Tessaron Settings";
  settings.rect = {720, 230, 480, 620};
  desktop.add_window(settings);
  open_shelf();
  shared->shelf_window.store(shelf_window);
  start();
  EXPECT_EQ(worker->shelf_window(), shelf_window);
  EXPECT_TRUE(capture.contains("tessaron: Found shelf HWND for DWM thumbnails hwnd=" + std::to_string(shelf_window)));
  EXPECT_EQ(clock.slept(), 100ms);
}

TEST_F(WorkerTest, WithoutAShelfWindowThereAreNoThumbnailsButEverythingElseRuns) {
  start();
  EXPECT_EQ(clock.slept(), 2000ms);  // 20 looks, 100 ms apart
  EXPECT_FALSE(worker->shelf_window().has_value());
  const auto lines = capture.lines();
  EXPECT_NE(
      std::find_if(lines.begin(), lines.end(),
                   [](const std::string& l) {
                     return l.ends_with(" WARN tessaron: Could not find shelf HWND \u2014 DWM thumbnails disabled");
                   }),
      lines.end());

  shared->bounds.store({{group_slot_key(group_of(notepad).id), {8, 40, 184, 120}}});
  EXPECT_EQ(poll_kinds(), std::vector<std::string>{"UpdateGroups"});
  EXPECT_TRUE(compositor.thumbnails().empty());
  EXPECT_EQ(lines_with("[bg-thumb]"), 0u);
}

TEST_F(WorkerTest, FirstPollCapturesAndSendsThenOnlyChangesAndEveryEighthPollSend) {
  open_shelf();
  start();
  const auto first = poll();
  ASSERT_EQ(first.size(), 1u);
  const auto& groups = std::get<UpdateGroups>(first[0]).groups;
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_TRUE(capture.contains("tessaron: [capture] captured=2, failed=0, cache=2, with_pixels=1"));
  EXPECT_EQ(worker->captures().size(), 2u);
  EXPECT_FALSE(capture.contains("[update]"));  // logged only on every eighth poll

  // Polls 2 to 7: nothing changed, nothing sent.
  for (int p = 2; p <= 7; ++p) EXPECT_TRUE(poll().empty()) << p;
  // Poll 8: a refresh, with its line.
  EXPECT_EQ(poll_kinds(), std::vector<std::string>{"UpdateGroups"});
  EXPECT_TRUE(capture.contains("tessaron: [update] sending 2 groups, 2 windows, 2 with thumbnails"));
  EXPECT_EQ(lines_with("[capture]"), 1u);
}

TEST_F(WorkerTest, ANewWindowIsCapturedAndSentAtTheNextPoll) {
  open_shelf();
  start();
  poll();
  const auto added = desktop.add_app_window(kNotepad, "second.txt - Notepad");
  const auto messages = poll();
  ASSERT_EQ(messages.size(), 1u);
  const auto& groups = std::get<UpdateGroups>(messages[0]).groups;
  EXPECT_EQ(groups[1].window_count + groups[0].window_count, 3u);
  EXPECT_EQ(lines_with("[capture]"), 2u);
  EXPECT_TRUE(worker->captures().contains(added));
}

TEST_F(WorkerTest, CapturesRefreshAfterTheConfiguredInterval) {
  config.thumbnail_refresh_ms = 5000;
  config.poll_interval_ms = 500;
  open_shelf();
  start();
  poll();                                // t = 0: the first pass
  for (int p = 2; p <= 10; ++p) poll();  // up to t = 4500
  EXPECT_EQ(lines_with("[capture]"), 1u);
  EXPECT_EQ(poll_kinds(), std::vector<std::string>{"UpdateGroups"});  // t = 5000: due again, and sent
  EXPECT_EQ(lines_with("[capture]"), 2u);
  // Each pass gave back the bitmap its captures shared.
  EXPECT_EQ(desktop.capture_passes_ended(), 2u);
}

TEST_F(WorkerTest, PicturesOfClosedWindowsLeaveTheCache) {
  open_shelf();
  start();
  poll();
  desktop.close_window(editor);
  poll();
  EXPECT_FALSE(worker->captures().contains(editor));
  EXPECT_TRUE(capture.contains("[capture] captured=1, failed=0, cache=1, with_pixels=1"));
}

TEST_F(WorkerTest, AFailedCaptureKeepsTheWindowsOlderPicture) {
  config.thumbnail_refresh_ms = 1000;
  config.poll_interval_ms = 500;
  open_shelf();
  start();
  poll();
  const auto before = worker->captures().at(notepad);
  desktop.window(notepad).pixels_unreadable = true;
  poll();
  poll();  // a second later: the refresh pass
  EXPECT_TRUE(capture.contains("tessaron: [capture] captured=1, failed=1, cache=2, with_pixels=1"));
  EXPECT_EQ(worker->captures().at(notepad), before);

  // A window that stops answering is not even asked to paint, and keeps its picture too.
  desktop.window(notepad).pixels_unreadable = false;
  desktop.window(notepad).answers = false;
  const auto paints = desktop.paints();
  poll();
  poll();
  EXPECT_EQ(desktop.paints(), paints + 1);  // the other window only
  EXPECT_EQ(worker->captures().at(notepad), before);
}

TEST_F(WorkerTest, AMinimisedWindowIsNotCapturedAndKeepsItsPicture) {
  config.thumbnail_refresh_ms = 1000;
  config.poll_interval_ms = 500;
  open_shelf();
  start();
  poll();
  const auto before = worker->captures().at(notepad);
  // What the system reports for a minimised window: a caption-sized strip far off-screen.
  desktop.window(notepad).minimized = true;
  desktop.window(notepad).rect = {-32000, -32000, 160, 24};
  poll();
  poll();  // a second later: the refresh pass
  EXPECT_TRUE(capture.contains("tessaron: [capture] captured=1, failed=0, cache=2, with_pixels=1"));
  EXPECT_EQ(worker->captures().at(notepad), before);
}

TEST_F(WorkerTest, EveryChangeOfTheExpandedGroupRecapturesAndFlushesTheFrame) {
  open_shelf();
  start();
  poll();
  const auto notes = group_of(notepad).id;
  const auto edits = group_of(editor).id;
  shared->bounds.store({{window_slot_key(notes, 0), {8, 40, 184, 60}}, {window_slot_key(edits, 0), {8, 40, 184, 60}}});
  const auto flushes_and_captures = [&](std::optional<GroupId> expanded) {
    shared->expanded.store(expanded);
    compositor.clear_records();
    const auto captures_before = lines_with("[capture]");
    poll();
    return std::make_pair(compositor.frame_refreshes().size(), lines_with("[capture]") - captures_before);
  };
  EXPECT_EQ(flushes_and_captures(notes), std::make_pair(std::size_t{1}, std::size_t{1}));
  EXPECT_EQ(flushes_and_captures(notes), std::make_pair(std::size_t{0}, std::size_t{0}));
  EXPECT_EQ(flushes_and_captures(edits), std::make_pair(std::size_t{1}, std::size_t{1}));
  EXPECT_EQ(flushes_and_captures(std::nullopt), std::make_pair(std::size_t{1}, std::size_t{1}));
  EXPECT_EQ(flushes_and_captures(std::nullopt), std::make_pair(std::size_t{0}, std::size_t{0}));
}

TEST_F(WorkerTest, TheLastExpandedGroupIsRememberedProcessWide) {
  last_expanded_cell().store(std::nullopt);
  open_shelf();
  start();
  poll();
  const auto id = group_of(notepad).id;
  shared->expanded.store(id);
  // Without a cell of its own a worker uses the process-wide one, so a second
  // worker sees the expansion the first one already saw.
  const auto poll_with_process_cell = [&] {
    WorkerServices services{desktop.platform(), hotkeys, compositor, cursor, clock};
    services.new_group_id = counting_ids();
    Worker worker(config, persisted, inbox_sender, make_channel<WorkerCommand>().second, shared, kMonitor,
                  std::move(services));
    worker.start();
    compositor.clear_records();
    worker.poll();
    return compositor.frame_refreshes().size();
  };
  EXPECT_EQ(poll_with_process_cell(), 1u);
  EXPECT_EQ(poll_with_process_cell(), 0u);
  // The fixture's own cell stays apart.
  EXPECT_EQ(last_expanded.load().value(), std::nullopt);
  last_expanded_cell().store(std::nullopt);
}

TEST_F(WorkerTest, FullScreenWithAutoHideOffTogglesOnEntryAndOnExit) {
  open_shelf();
  start();
  poll();
  desktop.window(notepad).rect = kMonitor;
  desktop.set_foreground(notepad);
  EXPECT_EQ(poll_kinds(), std::vector<std::string>{"ToggleVisibility"});
  EXPECT_TRUE(poll().empty());  // staying full screen sends nothing more
  desktop.set_foreground(editor);
  EXPECT_EQ(poll_kinds(), std::vector<std::string>{"ToggleVisibility"});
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
  EXPECT_EQ(poll_kinds(), std::vector<std::string>{"Hide"});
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

TEST_F(WorkerTest, ToggleHotkeyAndTrayToggleAreIgnoredWhileAutoHideIsOn) {
  config.hotkeys = {{"toggle_shelf", "Ctrl+Alt+H"}};
  cursor.move_to({100, 500});
  open_shelf();
  start();
  poll();
  hotkeys.press(1);
  tray->send(TrayCommand::ToggleShelf);
  EXPECT_EQ(poll_kinds(), (std::vector<std::string>{"ToggleVisibility", "ToggleVisibility"}));
  EXPECT_EQ(hotkeys.passed_on(), 1);

  shared->auto_hide.store(true);
  hotkeys.press(1);
  tray->send(TrayCommand::ToggleShelf);
  EXPECT_TRUE(poll().empty());
  EXPECT_EQ(hotkeys.passed_on(), 2);
}

TEST_F(WorkerTest, HotkeysSwitchGroupsWithoutSendingASnapshot) {
  config.hotkeys = {{"next_group", "Ctrl+Alt+Down"}, {"switch_group_12", "Ctrl+Alt+2"}};
  open_shelf();
  start();
  poll();
  const auto first = worker->tracker().groups[0].id;
  const auto second = worker->tracker().groups[1].id;
  EXPECT_EQ(worker->tracker().active_group, first);
  hotkeys.press(1);             // next_group
  EXPECT_TRUE(poll().empty());  // learnt from a later snapshot
  EXPECT_EQ(worker->tracker().active_group, second);
  hotkeys.press(2);  // switch_group_12: only two groups, nothing happens
  poll();
  EXPECT_EQ(worker->tracker().active_group, second);
}

TEST_F(WorkerTest, OpenConfigFromTheTrayOpensTheSettings) {
  open_shelf();
  start();
  poll();
  tray->send(TrayCommand::OpenConfig);
  EXPECT_EQ(poll_kinds(), std::vector<std::string>{"OpenSettings"});
}

TEST_F(WorkerTest, AnotherStartsRequestShowsTheShelfOnceAfterTheTrayCommands) {
  int asked = 0;
  int pending = 0;
  show_requested = [&] {
    ++asked;
    if (pending == 0) return false;
    --pending;
    return true;
  };
  open_shelf();
  start();
  poll();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(signals().empty());
  pending = 1;
  tray->send(TrayCommand::OpenConfig);
  EXPECT_EQ(poll_kinds(), (std::vector<std::string>{"OpenSettings", "ShowShelf"}));
  EXPECT_TRUE(signals().empty());
  EXPECT_EQ(asked, 4);
  // The shelf decides what a request means under auto-hide; the worker passes each one on.
  shared->auto_hide.store(true);
  cursor.move_to({100, 500});  // over the shelf: the cursor test says nothing
  pending = 1;
  EXPECT_EQ(signals(), std::vector<std::string>{"ShowShelf"});
  // Nothing is asked once Quit has ended the process.
  pending = 1;
  tray->send(TrayCommand::Quit);
  EXPECT_TRUE(poll().empty());
  EXPECT_EQ(asked, 5);
}

TEST_F(WorkerTest, QuitSavesEveryGroupInOrderAndEndsTheProcessWithZero) {
  persisted = {{"Writing", {"editor.exe", "wordpad.exe"}}};
  open_shelf();
  start();
  poll();
  tray->send(TrayCommand::Quit);
  tray->send(TrayCommand::OpenConfig);  // never reached
  EXPECT_TRUE(poll().empty());
  const std::vector<PersistedGroup> expected{{"Writing", {"editor.exe", "wordpad.exe"}},
                                             {"notepad.exe", {"notepad.exe"}}};
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(exit_codes, std::vector<int>{0});
  EXPECT_TRUE(worker->ended());
  EXPECT_TRUE(capture.contains("tessaron: Saving groups before shutdown"));
  EXPECT_FALSE(capture.contains("Failed to save groups"));
  EXPECT_TRUE(poll().empty());  // nothing runs after the exit
  EXPECT_EQ(exit_codes.size(), 1u);
}

TEST_F(WorkerTest, QuitStillEndsTheProcessWhenTheGroupsCannotBeSaved) {
  save_error = "disk full";
  open_shelf();
  start();
  tray->send(TrayCommand::Quit);
  poll();
  EXPECT_TRUE(capture.contains("tessaron: Failed to save groups e=disk full"));
  const auto lines = capture.lines();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) {
                           return l.find("ERROR tessaron: Failed to save groups") != std::string::npos;
                         }),
            lines.end());
  EXPECT_EQ(exit_codes, std::vector<int>{0});
}

TEST_F(WorkerTest, WithoutATrayThereAreNoTrayCommands) {
  with_tray = false;
  open_shelf();
  start();
  EXPECT_EQ(poll_kinds(), std::vector<std::string>{"UpdateGroups"});
}

TEST_F(WorkerTest, ShelfCommandsSwitchGroupsAndActivateWindows) {
  open_shelf();
  start();
  poll();
  desktop.clear_calls();
  const auto second = worker->tracker().groups[1].id;
  const auto second_window = worker->tracker().groups[1].windows[0].hwnd;
  const auto first_window = worker->tracker().groups[0].windows[0].hwnd;
  commands->send(SwitchToGroup{second});
  commands->send(ActivateWindow{first_window});
  poll();
  EXPECT_EQ(worker->tracker().active_group, second);
  const auto& calls = desktop.calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), DesktopCall{DesktopAction::Minimize, first_window}), calls.end());
  EXPECT_EQ(calls.back(), (DesktopCall{DesktopAction::SetForeground, first_window}));
  (void)second_window;
}

TEST_F(WorkerTest, CollapsedGroupsGetFannedThumbnailsAndAnIdleShelfCostsNoPropertyCalls) {
  open_shelf();
  desktop.add_app_window(kNotepad, "b.txt - Notepad");
  start();
  poll();
  for (const auto& group : worker->tracker().groups) {
    for (const auto& w : group.windows) compositor.set_source_size(w.hwnd, {800, 600});
  }
  const auto& notes = group_of(notepad);
  shared->bounds.store({{group_slot_key(notes.id), {8, 40, 184, 120}}});
  poll();
  ASSERT_EQ(compositor.thumbnails().size(), 2u);  // the notepad group only: the other is not measured
  for (const auto& w : notes.windows) EXPECT_EQ(compositor.thumbnail_of(w.hwnd)->destination, shelf_window);

  compositor.clear_records();
  for (int p = 0; p < 16; ++p) poll();
  EXPECT_EQ(compositor.placement_calls(), 0u);
  EXPECT_TRUE(compositor.frame_refreshes().empty());
  // Every eighth poll says what it did.
  EXPECT_TRUE(capture.contains("tessaron: [bg-thumb] Updating 1 groups with 1 slot_bounds (expanded=None)"));

  // Icon-only mode shows no tile thumbnails: they are dropped.
  shared->icon_only.store(true);
  poll();
  EXPECT_TRUE(compositor.thumbnails().empty());
}

TEST_F(WorkerTest, ExpandedGroupGetsOnePicturePerMeasuredRow) {
  open_shelf();
  const auto second_note = desktop.add_app_window(kNotepad, "b.txt - Notepad");
  const auto third_note = desktop.add_app_window(kNotepad, "c.txt - Notepad");
  start();
  poll();
  const auto& notes = group_of(notepad);
  ASSERT_EQ(notes.windows.size(), 3u);
  const auto id = notes.id;
  shared->bounds.store({{group_slot_key(id), {8, 40, 184, 120}},
                        {window_slot_key(id, 0), {8, 40, 184, 60}},
                        {window_slot_key(id, 1), {8, 110, 0, 60}}});
  shared->expanded.store(id);
  poll();

  const auto tag = id.short_text();
  EXPECT_TRUE(capture.contains("tessaron: [bg-thumb] Expanded bound key=" + window_slot_key(id, 1).substr(0, 12) +
                               " has zero size: 0x60"));
  EXPECT_TRUE(capture.contains("tessaron: [bg-thumb] EXPANDED group=" + tag +
                               ": 3 windows, 1 bounds found, 1 missing, all_keys=[\"" + tag + "...\", \"" + tag +
                               "...\", \"" + tag + "...\"]"));
  EXPECT_TRUE(capture.contains("tessaron: [bg-thumb] Missing expanded bound keys: [\"" +
                               window_slot_key(id, 2).substr(0, 12) + "\"]"));
  EXPECT_TRUE(
      capture.contains("tessaron: [bg-thumb] Updating 1 groups with 1 slot_bounds (expanded=Some(\"" + tag + "\"))"));
  EXPECT_TRUE(capture.contains("tessaron: [bg-thumb] Forcing DWM flush after expansion change"));
  EXPECT_EQ(compositor.frame_refreshes(), std::vector<WindowHandle>{shelf_window});
  ASSERT_EQ(compositor.thumbnails().size(), 1u);
  EXPECT_TRUE(compositor.thumbnail_of(notes.windows[0].hwnd).has_value());
  (void)second_note;
  (void)third_note;

  // The next poll: same expansion, no flush.
  compositor.clear_records();
  poll();
  EXPECT_TRUE(compositor.frame_refreshes().empty());
}

TEST_F(WorkerTest, UnmeasuredExpansionKeepsTheOldThumbnailsAlive) {
  open_shelf();
  start();
  poll();
  const auto id = group_of(notepad).id;
  shared->bounds.store({{group_slot_key(id), {8, 40, 184, 120}}});
  poll();
  ASSERT_EQ(compositor.thumbnails().size(), 1u);

  shared->expanded.store(id);  // the rows are not measured yet
  poll();
  EXPECT_TRUE(capture.contains(
      "tessaron: [bg-thumb] Skipping update \u2014 expanded but no bounds yet, keeping old thumbnails alive"));
  EXPECT_EQ(compositor.thumbnails().size(), 1u);
  EXPECT_TRUE(compositor.unregistered().empty());
  EXPECT_EQ(compositor.frame_refreshes().size(), 1u);  // the expansion changed all the same
}

TEST_F(WorkerTest, ExpandedGroupThatNoLongerExistsSkipsTheUpdate) {
  open_shelf();
  start();
  poll();
  shared->expanded.store(GroupId::from_random_bytes({9, 9, 9, 9}));
  poll();
  EXPECT_FALSE(capture.contains("EXPANDED group="));
  EXPECT_TRUE(capture.contains("[bg-thumb] Updating 0 groups with 0 slot_bounds (expanded=Some(\"09090909\"))"));
  EXPECT_TRUE(capture.contains("[bg-thumb] Skipping update"));
}

TEST_F(WorkerTest, ThumbnailsWaitWhileTheShelfIsDragged) {
  open_shelf();
  start();
  poll();
  shared->bounds.store({{group_slot_key(group_of(notepad).id), {8, 40, 184, 120}}});
  dragging = true;
  poll();
  EXPECT_TRUE(compositor.thumbnails().empty());
  dragging = false;
  poll();
  EXPECT_EQ(compositor.thumbnails().size(), 1u);
}

TEST_F(WorkerTest, PoisonedCellsReadAsEmpty) {
  open_shelf();
  start();
  poll();
  const auto id = group_of(notepad).id;
  shared->expanded.store(id);
  shared->bounds.store({{window_slot_key(id, 0), {8, 40, 184, 60}}});
  try {
    shared->expanded.modify([](auto&) { throw std::runtime_error("writer failed"); });
  } catch (const std::runtime_error&) {
  }
  try {
    shared->bounds.modify([](auto&) { throw std::runtime_error("writer failed"); });
  } catch (const std::runtime_error&) {
  }
  poll();
  // No expansion, no rectangles: nothing to show and nothing expanded.
  EXPECT_FALSE(capture.contains("EXPANDED"));
  EXPECT_TRUE(compositor.thumbnails().empty());
}

// Records every pause; the third pause between polls is when the user quits.
class QuitOnThirdPauseClock final : public WorkerClock {
 public:
  explicit QuitOnThirdPauseClock(std::function<void()> quit) : quit_(std::move(quit)) {}
  MonotonicInstant now() override { return inner_.now(); }
  void sleep_for(std::chrono::milliseconds duration) override {
    inner_.sleep_for(duration);
    pauses.push_back(duration);
    if (duration == 250ms && ++poll_pauses_ == 3) quit_();
  }
  std::vector<std::chrono::milliseconds> pauses;

 private:
  ManualWorkerClock inner_;
  std::function<void()> quit_;
  int poll_pauses_ = 0;
};

TEST_F(WorkerTest, RunPausesThePollIntervalBetweenPollsUntilQuit) {
  config.poll_interval_ms = 250;
  open_shelf();
  QuitOnThirdPauseClock pausing([this] { tray->send(TrayCommand::Quit); });
  active_clock = &pausing;
  make_worker();
  worker->run();
  EXPECT_EQ(pausing.pauses, (std::vector<std::chrono::milliseconds>{100ms, 250ms, 250ms, 250ms}));
  EXPECT_EQ(worker->poll_count(), 3u);  // the fourth poll ended at the tray's Quit
  EXPECT_EQ(exit_codes, std::vector<int>{0});
  EXPECT_EQ(drain().size(), 1u);  // the first poll's snapshot
}

TEST(WorkerDiagnostics, PixelCountQuotedListsAndExpandedText) {
  EXPECT_FALSE(has_pixels(RgbaImage(5, 5, std::vector<std::uint8_t>(100, 1))));
  EXPECT_FALSE(has_pixels(RgbaImage(5, 5, std::vector<std::uint8_t>(100, 0))));
  std::vector<std::uint8_t> pixels(400, 0);
  for (int i = 0; i < 101; ++i) pixels[static_cast<std::size_t>(i) * 3] = 7;
  EXPECT_TRUE(has_pixels(RgbaImage(10, 10, pixels)));
  EXPECT_EQ(quoted_list({"a\"b\\c\n"}), "[\"a\\\"b\\\\c\\n\"]");
  EXPECT_EQ(quoted_list({}), "[]");
  EXPECT_EQ(quoted_list({"x", "y"}), "[\"x\", \"y\"]");
  EXPECT_EQ(expanded_text(std::nullopt), "None");
  EXPECT_EQ(expanded_text(GroupId::from_random_bytes({0xab, 0xcd, 0xef, 0x01})), "Some(\"abcdef01\")");
}

}  // namespace
}  // namespace tessaron

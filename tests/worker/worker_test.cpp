// The worker's start, its polls and capture passes, the tray's and the shelf's commands, and Quit.
#include "worker/worker.h"

#include <gtest/gtest.h>

#include "worker_fixture.h"

namespace tessaron::worker_test {
namespace {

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

TEST_F(WorkerTest, TheNoteThatTheLastRunCrashedGoesToTheTrayOnce) {
  start_balloon = TrayBalloon{"Tessaron started after a crash",
                              "Tessaron stopped unexpectedly at 09:05; a report is in crash-20261218-090507.txt"};
  open_shelf();
  start();
  poll();
  poll();

  ASSERT_TRUE(balloons);
  const auto shown = balloons->try_receive();
  ASSERT_EQ(shown.status, ReceiveStatus::Item);
  EXPECT_EQ(*shown.item, *start_balloon);
  EXPECT_EQ(balloons->try_receive().status, ReceiveStatus::Empty);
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
  // The editor paints nothing, and the screen shows nothing of it either.
  EXPECT_TRUE(capture.contains("tessaron: [capture] captured=1, failed=1, cache=1, with_pixels=1"));
  EXPECT_EQ(worker->captures().size(), 1u);
  EXPECT_FALSE(capture.contains("[update]"));  // logged only on every eighth poll

  // Polls 2 to 7: nothing changed, nothing sent.
  for (int p = 2; p <= 7; ++p) EXPECT_TRUE(poll().empty()) << p;
  // Poll 8: a refresh, with its line.
  EXPECT_EQ(poll_kinds(), std::vector<std::string>{"UpdateGroups"});
  EXPECT_TRUE(capture.contains("tessaron: [update] sending 2 groups, 2 windows, 1 with thumbnails"));
  EXPECT_EQ(desktop.capture_passes_ended(), 1u);
}

TEST_F(WorkerTest, ANewWindowIsCapturedAndSentAtTheNextPoll) {
  open_shelf();
  start();
  poll();
  const auto added = desktop.add_app_window(kNotepad, "second.txt - Notepad");
  desktop.window(added).rect = {300, 100, 20, 20};
  desktop.window(added).pixels.assign(std::size_t{20} * 20 * 4, 0x30);
  desktop.window(added).pixels[4] = 0x90;
  const auto messages = poll();
  ASSERT_EQ(messages.size(), 1u);
  const auto& groups = std::get<UpdateGroups>(messages[0]).groups;
  EXPECT_EQ(groups[1].window_count + groups[0].window_count, 3u);
  EXPECT_EQ(desktop.capture_passes_ended(), 2u);
  EXPECT_TRUE(worker->captures().contains(added));
}

// "Excluded processes" in the settings window: those windows are never grouped.
TEST_F(WorkerTest, ExcludedProcessesHaveNoGroupFromStartOn) {
  config.fullscreen_rules = {"NOTEPAD.exe"};  // compared as the built-in exclusions are
  open_shelf();
  start();
  poll();
  desktop.add_app_window(kNotepad, "second.txt - Notepad");
  desktop.add_app_window(kEditor, "more.txt - Editor");
  const auto messages = poll();
  ASSERT_EQ(messages.size(), 1u);
  const auto& groups = std::get<UpdateGroups>(messages[0]).groups;
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].process_names, std::vector<std::string>{"editor.exe"});
  EXPECT_EQ(groups[0].window_count, 2u);
}

TEST_F(WorkerTest, CapturesRefreshAfterTheConfiguredInterval) {
  config.thumbnail_refresh_ms = 5000;
  config.poll_interval_ms = 500;
  open_shelf();
  start();
  poll();                                // t = 0: the first pass
  for (int p = 2; p <= 10; ++p) poll();  // up to t = 4500
  EXPECT_EQ(desktop.capture_passes_ended(), 1u);
  EXPECT_EQ(poll_kinds(), std::vector<std::string>{"UpdateGroups"});  // t = 5000: due again, and sent
  // Each pass gave back the bitmap its captures shared.
  EXPECT_EQ(desktop.capture_passes_ended(), 2u);
}

TEST_F(WorkerTest, PicturesOfClosedWindowsLeaveTheCache) {
  auto& painted_editor = desktop.window(editor);
  painted_editor.pixels.assign(std::size_t{800} * 600 * 4, 0x20);
  painted_editor.pixels[0] = 0x60;
  open_shelf();
  start();
  poll();
  ASSERT_EQ(worker->captures().size(), 2u);
  desktop.close_window(editor);
  poll();
  EXPECT_EQ(desktop.capture_passes_ended(), 2u);
  EXPECT_FALSE(worker->captures().contains(editor));
  EXPECT_EQ(worker->captures().size(), 1u);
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
  EXPECT_TRUE(capture.contains("tessaron: [capture] captured=0, failed=2, cache=1, with_pixels=1"));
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
  const auto paints_before = desktop.paints();
  poll();
  poll();  // a second later: the refresh pass
  EXPECT_EQ(desktop.capture_passes_ended(), 2u);
  EXPECT_EQ(desktop.paints() - paints_before, 1u);  // the editor alone
  EXPECT_EQ(worker->captures().size(), 1u);
  EXPECT_EQ(worker->captures().at(notepad), before);
}

TEST_F(WorkerTest, OpenConfigFromTheTrayOpensTheSettings) {
  open_shelf();
  start();
  poll();
  tray->send(TrayCommand::OpenConfig);
  EXPECT_EQ(poll_kinds(), std::vector<std::string>{"OpenSettings"});
}

TEST_F(WorkerTest, QuitSavesEveryGroupInOrderAndEndsTheProcessWithZero) {
  persisted = {{"Writing", {"editor.exe", "wordpad.exe"}}};
  const ScratchDirectory dir;
  groups_file.emplace(dir.path(), GroupsOnDisk{});
  open_shelf();
  start();
  poll();
  tray->send(TrayCommand::Quit);
  tray->send(TrayCommand::OpenConfig);  // never reached
  EXPECT_TRUE(poll().empty());
  const std::vector<PersistedGroup> expected{{"Writing", {"editor.exe", "wordpad.exe"}},
                                             {"notepad.exe", {"notepad.exe"}}};
  EXPECT_EQ(dir.read("groups.json"), *groups_json(expected));
  EXPECT_EQ(exit_codes, std::vector<int>{0});
  EXPECT_TRUE(worker->ended());
  EXPECT_TRUE(capture.contains("tessaron: Saving groups before shutdown"));
  EXPECT_FALSE(capture.contains("Failed to save groups"));
  EXPECT_TRUE(poll().empty());  // nothing runs after the exit
  EXPECT_EQ(exit_codes.size(), 1u);
}

TEST_F(WorkerTest, QuitStillEndsTheProcessWhenTheGroupsCannotBeSaved) {
  const ScratchDirectory dir;
  FailingFileSystem full_disk(WriteStep::DiskFull);
  groups_file.emplace(dir.path(), GroupsOnDisk{}, full_disk);
  open_shelf();
  start();
  tray->send(TrayCommand::Quit);
  poll();
  EXPECT_TRUE(capture.contains("tessaron: Failed to save groups e=No space left on device: " +
                               path_text(dir.path() / "groups.json.tmp")));
  EXPECT_EQ(dir.read("groups.json"), std::nullopt);
  const auto lines = capture.lines();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) {
                           return l.find("ERROR tessaron: Failed to save groups") != std::string::npos;
                         }),
            lines.end());
  EXPECT_EQ(exit_codes, std::vector<int>{0});
}

// At the end of the session the groups are saved as at Quit and the tray,
// waiting on its thread, hears so; the system, not the worker, ends the process.
TEST_F(WorkerTest, TheEndOfTheSessionSavesTheGroupsAndAnswersTheTray) {
  persisted = {{"Writing", {"editor.exe"}}};
  const ScratchDirectory dir;
  groups_file.emplace(dir.path(), GroupsOnDisk{});
  open_shelf();
  start();
  poll();
  tray->send(TrayCommand::EndSession);
  poll();
  EXPECT_TRUE(capture.contains("tessaron: Saving groups before the session ends"));
  EXPECT_TRUE(capture.contains("tessaron: Groups saved before the session ends"));
  const std::vector<PersistedGroup> expected{{"Writing", {"editor.exe"}}, {"notepad.exe", {"notepad.exe"}}};
  EXPECT_EQ(dir.read("groups.json"), *groups_json(expected));
  ASSERT_TRUE(session_saved.has_value());
  const auto answer = session_saved->try_receive();
  ASSERT_EQ(answer.status, ReceiveStatus::Item);
  EXPECT_TRUE(answer.item->ok);
  EXPECT_TRUE(exit_codes.empty());
  EXPECT_FALSE(worker->ended());
}

TEST_F(WorkerTest, AFailedSaveAtTheEndOfTheSessionIsLoggedAndStillAnswered) {
  const ScratchDirectory dir;
  FailingFileSystem full_disk(WriteStep::DiskFull);
  groups_file.emplace(dir.path(), GroupsOnDisk{}, full_disk);
  open_shelf();
  start();
  tray->send(TrayCommand::EndSession);
  poll();
  EXPECT_TRUE(capture.contains("tessaron: Failed to save groups e=No space left on device"));
  EXPECT_FALSE(capture.contains("Groups saved"));
  EXPECT_EQ(dir.read("groups.json"), std::nullopt);
  const auto answer = session_saved->try_receive();
  ASSERT_EQ(answer.status, ReceiveStatus::Item);
  EXPECT_FALSE(answer.item->ok);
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
  const auto first_window = worker->tracker().groups[0].windows[0].hwnd;
  commands->send(SwitchToGroup{second});
  commands->send(ActivateWindow{first_window});
  poll();
  EXPECT_EQ(worker->tracker().active_group, second);
  const auto& calls = desktop.calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), DesktopCall{DesktopAction::MinimizeNoActivate, first_window}),
            calls.end());
  EXPECT_EQ(calls.back(), (DesktopCall{DesktopAction::SetForeground, first_window}));
}

// Alt+Tab, the taskbar or a click on a window: the shelf is told which group
// is in front now, and nothing is minimised or restored for it.
TEST_F(WorkerTest, TheActiveGroupFollowsTheForeground) {
  open_shelf();
  start();
  poll();
  commands->send(SwitchToGroup{group_of(notepad).id});
  poll();
  drain();
  desktop.clear_calls();
  desktop.person_activates(editor);
  const auto messages = poll();
  EXPECT_EQ(worker->tracker().active_group, group_of(editor).id);
  ASSERT_FALSE(messages.empty());
  const auto* update = std::get_if<UpdateGroups>(&messages.front());
  ASSERT_NE(update, nullptr);
  const auto active = std::ranges::find_if(update->groups, &WindowGroup::is_active);
  ASSERT_NE(active, update->groups.end());
  EXPECT_EQ(active->id, group_of(editor).id);
  EXPECT_TRUE(desktop.calls().empty());
  // A switch back to this group gives the keyboard to the editor.
  EXPECT_EQ(worker->tracker().last_active.at(group_of(editor).id), editor);
}

// Otherwise a combination the worker holds never reaches the recorder: it
// switches groups instead, and the row keeps waiting.
TEST_F(WorkerTest, TheHotkeysAreGivenUpWhileTheSettingsWindowRecordsOne) {
  config.hotkeys = {{"next_group", "Ctrl+Alt+Right"}, {"toggle_shelf", "Ctrl+Alt+H"}};
  open_shelf();
  start();
  poll();
  const auto first = worker->tracker().active_group;
  commands->send(HotkeyRecording{true});
  poll();
  EXPECT_TRUE(hotkeys.registered().empty());
  hotkeys.press(1);  // queued by the system before the release
  EXPECT_TRUE(poll().empty());
  EXPECT_EQ(worker->tracker().active_group, first);

  commands->send(HotkeyRecording{false});
  poll();
  EXPECT_EQ(hotkeys.registered().size(), 2u);
  hotkeys.press(3);  // next_group, registered again under a new id
  poll();
  EXPECT_NE(worker->tracker().active_group, first);
  EXPECT_TRUE(capture.contains("tessaron: Hotkeys released while one is recorded released=2"));
  EXPECT_TRUE(capture.contains("tessaron: Hotkeys registered again registered=2"));
}

TEST_F(WorkerTest, AHotkeyAnotherProgramTookDuringARecordingIsAProblemAsAtStart) {
  config.hotkeys = {{"toggle_shelf", "Ctrl+Alt+H"}};
  open_shelf();
  start();
  commands->send(HotkeyRecording{true});
  poll();
  hotkeys.take_elsewhere({3, 'H'});  // another program, meanwhile
  commands->send(HotkeyRecording{false});
  poll();
  EXPECT_TRUE(hotkeys.registered().empty());
  const auto problems = shared->problems.load().value_or(std::vector<FileProblem>{});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].entry, "toggle_shelf");
  EXPECT_TRUE(capture.contains("tessaron: Hotkeys registered again registered=0"));
}

TEST(WorkerDiagnostics, APictureHasPixelsPastAHundredNonZeroBytes) {
  EXPECT_FALSE(has_pixels(RgbaImage(5, 5, std::vector<std::uint8_t>(100, 1))));
  EXPECT_FALSE(has_pixels(RgbaImage(5, 5, std::vector<std::uint8_t>(100, 0))));
  std::vector<std::uint8_t> pixels(400, 0);
  for (int i = 0; i < 101; ++i) pixels[static_cast<std::size_t>(i) * 3] = 7;
  EXPECT_TRUE(has_pixels(RgbaImage(10, 10, pixels)));
}

}  // namespace
}  // namespace tessaron::worker_test

// The settings window's messages as data: what each does to the form, what it
// asks of the running shelf, and the window operations and effects it returns.
#include "settings/update.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "config/config_writer.h"
#include "core/log.h"
#include "desktop/monitors.h"
#include "platform/fake/desktop_fake.h"
#include "platform/fake/keyboard_fake.h"
#include "settings/view.h"
#include "settings_fixture.h"

namespace tessaron::settings {
namespace {

using testing::asked;
using testing::effects;
using testing::placement;
using testing::run_effects;
using testing::SettingsFixture;

// Tests follow one pattern: open a state, pass a message to update, then look at the form it
// changed and at the task it returned. asked picks the requests to the shelf out of that task and
// effects picks out the work still to be done. Nothing reaches the disk, the worker channel or the
// start-up entry until run_effects carries the task out, and the answers count only once they are
// passed to update again. Tests that cover a whole Save go round this loop in full.
class SettingsUpdate : public SettingsFixture {};

// Reads in binary so the bytes compare exactly as they are on disk. A file that cannot be opened
// gives an empty string, which then fails the comparison with the expected text.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(SettingsUpdate, WithoutAWindowEveryEditIsIgnored) {
  SettingsState state = closed_state();
  // Covers one message of each kind: text, flag, choice, Save and Close. Wrapping them in
  // SettingsMessage gives the braced list a single element type.
  for (SettingsMessage m :
       {SettingsMessage(ShelfWidthChanged{"250"}), SettingsMessage(AutoHideToggled{true}),
        SettingsMessage(DockEdgeSelected{"Top"}), SettingsMessage(SaveClicked{}), SettingsMessage(CloseClicked{})}) {
    EXPECT_TRUE(update(state, m).empty());
  }
  EXPECT_FALSE(state.window);
}

TEST_F(SettingsUpdate, TextEditsStoreTheTextAndMarkTheFormUnsaved) {
  // Each row pairs a message with the form field it must land in, as a pointer to member, so one
  // loop checks them all and a message wired to the wrong field fails.
  const struct {
    SettingsMessage message;
    std::string SettingsForm::*field;
  } cases[] = {
      {PollIntervalChanged{"300"}, &SettingsForm::poll_interval_ms},
      {FullscreenRulesChanged{"a.exe, b.exe"}, &SettingsForm::fullscreen_rules},
      {AutoHideEdgeChanged{"7"}, &SettingsForm::auto_hide_edge_px},
      {AnimationSpeedChanged{"1.5"}, &SettingsForm::animation_speed},
      {CardOpacityChanged{"50"}, &SettingsForm::card_opacity},
      {BorderRadiusChanged{"12"}, &SettingsForm::border_radius},
      {AccentColorSelected{"Pink"}, &SettingsForm::accent_color},
      {SlotHeightChanged{"150"}, &SettingsForm::collapsed_slot_height},
      {IconSizeChanged{"30"}, &SettingsForm::icon_size},
      {TitleLengthChanged{"20"}, &SettingsForm::title_max_length},
      {SnapThresholdChanged{"300"}, &SettingsForm::snap_threshold},
      {SnapZoneThicknessChanged{"45"}, &SettingsForm::snap_zone_thickness},
      {ThumbnailRefreshChanged{"6000"}, &SettingsForm::thumbnail_refresh_ms},
      {ThumbnailWidthChanged{"260"}, &SettingsForm::thumbnail_width},
      {GrabHandleHeightChanged{"20"}, &SettingsForm::grab_handle_height},
  };
  for (const auto& c : cases) {
    // Every row starts from a new form, because a dirty mark left by an earlier row would hide an
    // edit that forgets to set it.
    SettingsState state = open_state();
    // Takes the expected text from the message itself. The visitor must compile for every
    // alternative of the variant, so those without a value member fall through to an empty string.
    const std::string sent = std::visit(
        [](const auto& m) -> std::string {
          if constexpr (requires { m.value; }) return m.value;
          return {};
        },
        c.message);
    // An empty task shows that these edits wait for Save: they ask nothing of the shelf and start
    // no effect.
    EXPECT_TRUE(update(state, c.message).empty()) << sent;
    EXPECT_EQ((form(state)).*c.field, sent);
    EXPECT_TRUE(form(state).dirty) << sent;
  }
}

TEST_F(SettingsUpdate, FlagEditsStoreTheFlagAndMarkTheFormUnsaved) {
  const struct {
    SettingsMessage message;
    bool SettingsForm::*field;
    bool value;
  } cases[] = {
      {AutoStartToggled{true}, &SettingsForm::auto_start, true},
      {ActivityDotsToggled{false}, &SettingsForm::show_activity_dots, false},
      {WindowCountToggled{false}, &SettingsForm::show_window_count, false},
      {UnreadDotsToggled{false}, &SettingsForm::show_unread_dots, false},
  };
  // As with the text edits, the task is empty and only the form changes, so the shelf does not
  // follow these flags as they are clicked.
  for (const auto& c : cases) {
    SettingsState state = open_state();
    EXPECT_TRUE(update(state, c.message).empty());
    EXPECT_EQ((form(state)).*c.field, c.value);
    EXPECT_TRUE(form(state).dirty);
  }
}

// Widths 40 and 600 are previewed, while 39 and 700 are not. Text that is no plain number, such as
// "25O" with a letter O, asks for nothing either. The form keeps the text as typed in every case,
// so a half-typed number is not overwritten under the user's hands.
TEST_F(SettingsUpdate, ShelfWidthPreviewsOnlyWidthsTheShelfCanTake) {
  const struct {
    std::string text;
    std::vector<AskShelf> asked;
  } cases[] = {
      {"250", {AskShelf{shelf::PreviewWidth{250}}}},
      {"40", {AskShelf{shelf::PreviewWidth{40}}}},
      {"600", {AskShelf{shelf::PreviewWidth{600}}}},
      {"700", {}},
      {"39", {}},
      {"-250", {}},
      {"25O", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SettingsState state = open_state();
    const auto task = update(state, ShelfWidthChanged{c.text});
    EXPECT_EQ(asked(task), c.asked) << c.text;
    EXPECT_EQ(form(state).shelf_width, c.text);
    // The edit counts as unsaved even when the width is one the shelf refused to preview.
    EXPECT_EQ(save_label(form(state)), "Save *");
  }
}

// The four settings that act at once edit the form and ask the shelf to
// follow; the shelf's own placement decides where it lands.
TEST_F(SettingsUpdate, SettingsThatActAtOnceAskTheShelf) {
  // The list travels inside each MonitorChoice, so the shelf resolves the choice against the same
  // monitors the window showed.
  const std::vector<MonitorInfo> two{{0, 0, 0, 1920, 1080}, {1, 1920, 0, 1280, 1024}};
  // Each change sets only the field its message is about. The form keeps the edge as it was sent
  // ("RIGHT") while the shelf gets the parsed value. For monitors the form holds a short value:
  // "Monitor 1" becomes "1" and "Primary monitor" becomes "primary". "All monitors" keeps number 0
  // and turns spanning on, and a label that cannot be read leaves "0" but still asks the shelf.
  const struct {
    SettingsMessage message;
    shelf::PlacementChange change;
    std::function<bool(const SettingsForm&)> form_shows;
  } cases[] = {
      {DockEdgeSelected{"Top"},
       {.dock = DockPosition::Top},
       [](const SettingsForm& f) { return f.dock_position == "Top"; }},
      {DockEdgeSelected{"RIGHT"},
       {.dock = DockPosition::Right},
       [](const SettingsForm& f) { return f.dock_position == "RIGHT"; }},
      {MonitorSelected{"Monitor 1"},
       {.monitor = shelf::MonitorChoice{MonitorSetting::numbered(1), false, two}},
       [](const SettingsForm& f) { return f.monitor == "1" && !f.span_monitors; }},
      {MonitorSelected{"Monitor 0 (primary)"},
       {.monitor = shelf::MonitorChoice{MonitorSetting::numbered(0), false, two}},
       [](const SettingsForm& f) { return f.monitor == "0" && !f.span_monitors; }},
      {MonitorSelected{"Primary monitor"},
       {.monitor = shelf::MonitorChoice{MonitorSetting::primary(), false, two}},
       [](const SettingsForm& f) { return f.monitor == "primary" && !f.span_monitors; }},
      {MonitorSelected{"All monitors"},
       {.monitor = shelf::MonitorChoice{MonitorSetting::numbered(0), true, two}},
       [](const SettingsForm& f) { return f.monitor == "0" && f.span_monitors; }},
      {MonitorSelected{"nonsense"},
       {.monitor = shelf::MonitorChoice{MonitorSetting::numbered(0), false, two}},
       [](const SettingsForm& f) { return f.monitor == "0"; }},
      {AutoHideToggled{true}, {.auto_hide = true}, [](const SettingsForm& f) { return f.auto_hide; }},
      {IconOnlyToggled{true}, {.icon_only = true}, [](const SettingsForm& f) { return f.icon_only_mode; }},
  };
  for (const auto& c : cases) {
    SettingsState state = open_state({}, 2, two);
    const auto task = update(state, c.message);
    // A placement change carries the time at which it is handed over, not the time of the click.
    // asked makes the message at kHandedOver and placement expects that same instant, so the two
    // compare equal without a real clock.
    EXPECT_EQ(asked(task), std::vector<AskShelf>{placement(c.change)});
    // The shelf is asked through an emitted message, so the effects list stays empty.
    EXPECT_TRUE(effects(task).empty());
    EXPECT_TRUE(c.form_shows(form(state)));
    EXPECT_TRUE(form(state).dirty);
  }
}

TEST_F(SettingsUpdate, RecordingMovesBetweenRowsAndCancelLeavesTheFormClean) {
  SettingsState state = open_state();
  // Gives the row a combination to lose, so the check after the cancel can show that it was kept.
  form(state).next_group = "Ctrl+Alt+Right";
  update(state, RecordHotkey{"next"});
  EXPECT_EQ(form(state).recording, "next");
  // Only one row records at a time: starting another replaces the first without needing a cancel.
  update(state, RecordHotkey{"toggle"});
  EXPECT_EQ(form(state).recording, "toggle");
  // An empty action name is how Cancel is expressed.
  update(state, RecordHotkey{""});
  EXPECT_FALSE(form(state).recording);
  EXPECT_EQ(form(state).next_group, "Ctrl+Alt+Right");
  EXPECT_FALSE(form(state).dirty);
  EXPECT_EQ(save_label(form(state)), "Save");
}

TEST_F(SettingsUpdate, ACaptureWithNothingRecordingChangesNothing) {
  SettingsState state = open_state();
  // Comparing the whole form also catches a stray dirty mark, refusal or recording, not just a
  // changed combination.
  const SettingsForm before = form(state);
  EXPECT_TRUE(update(state, HotkeyCaptured{"Ctrl+Alt+K"}).empty());
  EXPECT_EQ(form(state), before);
}

TEST_F(SettingsUpdate, ACaptureFillsTheRecordingRowAndEndsTheRecording) {
  // These action names are the values RecordHotkey carries; each must lead to its own field.
  const struct {
    std::string action;
    std::string SettingsForm::*field;
  } cases[] = {{"next", &SettingsForm::next_group},
               {"prev", &SettingsForm::prev_group},
               {"toggle", &SettingsForm::toggle_shelf}};
  for (const auto& c : cases) {
    SettingsState state = open_state();
    update(state, RecordHotkey{c.action});
    // A capture does not say which row it is for. update takes that from the recording in the
    // form, so RecordHotkey has to come first.
    update(state, HotkeyCaptured{"Shift+F5"});
    EXPECT_EQ((form(state)).*c.field, "Shift+F5") << c.action;
    EXPECT_FALSE(form(state).recording);
    EXPECT_TRUE(form(state).dirty);
  }
}

// A combination the program would refuse is refused as it is pressed: the
// row keeps its combination and the window says why.
TEST_F(SettingsUpdate, ACaptureThatTypesACharacterOrUsesF12IsRefusedAtOnce) {
  // On a German layout Ctrl+Alt acts as AltGr, so Ctrl+Alt+7 would type '{' and a hotkey on it
  // would take that character away. Alt+Shift+7 lacks Ctrl and Ctrl+Alt+Right types nothing, so
  // both are accepted. F12 is refused whatever the layout.
  const struct {
    const char* combo;
    std::optional<std::string> refused;
  } cases[] = {
      {"Ctrl+Alt+7", "Ctrl+Alt+7 types '{' on this keyboard"},
      {"Ctrl+Alt+Q", "Ctrl+Alt+Q types '@' on this keyboard"},
      {"Ctrl+F12", "Ctrl+F12 uses F12, which Windows keeps for the debugger"},
      {"Alt+Shift+7", std::nullopt},
      {"Ctrl+Alt+Right", std::nullopt},
  };
  for (const auto& c : cases) {
    SettingsState state = open_state();
    // The refusal depends on the layouts this service reports, so the test supplies its own and
    // does not rely on the machine it runs on.
    state.services.keyboard = std::make_shared<FakeKeyboardLayouts>(std::vector<FakeLayout>{german_layout()});
    form(state).next_group = "Alt+Shift+PgDn";
    update(state, RecordHotkey{"next"});
    update(state, HotkeyCaptured{c.combo});
    EXPECT_EQ(form(state).hotkey_refused, c.refused) << c.combo;
    // A refused capture leaves the earlier combination in place and the form clean, but it ends
    // the recording just as an accepted one does.
    EXPECT_EQ(form(state).next_group, c.refused ? "Alt+Shift+PgDn" : c.combo) << c.combo;
    EXPECT_EQ(form(state).dirty, !c.refused) << c.combo;
    EXPECT_FALSE(form(state).recording) << c.combo;
  }
}

// The worker gives up its hotkeys while a row records, or a combination it
// holds would never reach the window; it must hear every way a recording ends.
TEST_F(SettingsUpdate, TheWorkerHearsWhenARecordingStartsAndWhenItEnds) {
  using Make = std::function<SettingsMessage(const SettingsState&)>;
  const auto message = [](SettingsMessage m) -> Make { return [m](const SettingsState&) { return m; }; };
  // The window id is new for each case and unknown while the table is built, so a step makes its
  // message from the state at the time it runs.
  const Make close_box = [](const SettingsState& s) { return SettingsMessage(WindowClosed{s.window->id}); };
  const TellWorker starts{HotkeyRecording{true}};
  const TellWorker ends{HotkeyRecording{false}};
  struct Step {
    Make make;
    std::vector<TellWorker> told;
  };
  // The worker hears only the changes between recording and not recording. Moving from "next" to
  // "prev" tells it nothing, since its hotkeys are already given up, and the capture that follows
  // sends the single end. A capture with no recording sends no end, as there was no start to
  // match.
  const struct {
    const char* how;
    std::vector<Step> steps;
  } cases[] = {
      {"a capture", {{message(RecordHotkey{"next"}), {starts}}, {message(HotkeyCaptured{"Ctrl+Alt+Right"}), {ends}}}},
      {"Cancel", {{message(RecordHotkey{"toggle"}), {starts}}, {message(RecordHotkey{""}), {ends}}}},
      {"another row, then a capture",
       {{message(RecordHotkey{"next"}), {starts}},
        {message(RecordHotkey{"prev"}), {}},
        {message(HotkeyCaptured{"Ctrl+P"}), {ends}}}},
      {"Close", {{message(RecordHotkey{"next"}), {starts}}, {message(CloseClicked{}), {ends}}}},
      {"the window's close box", {{message(RecordHotkey{"next"}), {starts}}, {close_box, {ends}}}},
      {"no recording at all", {{message(ToggleSection{"Hotkeys"}), {}}, {message(HotkeyCaptured{"Ctrl+K"}), {}}}},
  };
  for (const auto& c : cases) {
    SettingsState state = open_state();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      // The message is made before update runs, which matters for the close box: afterwards the
      // window and its id are gone.
      const SettingsTask task = update(state, c.steps[i].make(state));
      std::vector<TellWorker> told;
      for (const auto& effect : effects(task)) {
        // Steps may return other effects as well; only what is meant for the worker is compared.
        if (const auto* tell = std::get_if<TellWorker>(&effect)) told.push_back(*tell);
      }
      EXPECT_EQ(told, c.steps[i].told) << c.how << ", step " << i;
    }
  }
}

TEST_F(SettingsUpdate, WhatTheWorkerIsToldGoesOnItsChannel) {
  SettingsState state = open_state();
  auto [sender, receiver] = make_channel<WorkerCommand>();
  state.services.worker_commands = sender;
  // Without run_effects the command would stay in the task and the channel would remain empty.
  run_effects(update(state, RecordHotkey{"next"}));
  run_effects(update(state, RecordHotkey{""}));
  std::vector<WorkerCommand> received;
  // Takes items until a receive brings none, so an extra command would be seen as well as a
  // missing one.
  for (auto r = receiver.try_receive(); r.status == ReceiveStatus::Item; r = receiver.try_receive()) {
    received.push_back(*r.item);
  }
  // The order matters: were the end to arrive first, the worker would be left without its hotkeys.
  EXPECT_EQ(received, (std::vector<WorkerCommand>{HotkeyRecording{true}, HotkeyRecording{false}}));
}

TEST_F(SettingsUpdate, SectionsOpenAndCloseWithoutMarkingTheFormUnsaved) {
  SettingsState state = open_state();
  // A new form starts with Appearance expanded, so the same message opens Hotkeys and closes
  // Appearance below.
  EXPECT_EQ(form(state).expanded_sections, std::set<std::string>{"Appearance"});
  update(state, ToggleSection{"Hotkeys"});
  update(state, ToggleSection{"Appearance"});
  EXPECT_EQ(form(state).expanded_sections, std::set<std::string>{"Hotkeys"});
  EXPECT_FALSE(form(state).dirty);
}

TEST_F(SettingsUpdate, SaveWritesTheFileAndOnlyThenSaysSaved) {
  AppConfig config;
  config.border_radius = 6;
  SettingsState state = open_state(config);
  update(state, BorderRadiusChanged{"12"});
  update(state, AutoStartToggled{true});
  // Copied after both edits, this is the form the write effect must carry and the file must match.
  const SettingsForm saved = form(state);

  log::Capture captured;
  const auto save = update(state, SaveClicked{});
  // The effect holds its own copy of the form as it stood at the click.
  EXPECT_EQ(effects(save), (std::vector<SettingsEffect>{WriteConfig{dir_, saved}}));
  EXPECT_EQ(save_label(form(state)), "Save *") << "nothing is written yet";
  EXPECT_FALSE(std::filesystem::exists(dir_ / "config.toml"));

  const auto answers = run_effects(save);
  // The first flag says that the write succeeded and the second repeats the saved start-up
  // setting, which update passes on to SetLaunchAtStartup once the answer arrives.
  ASSERT_EQ(answers, (std::vector<SettingsMessage>{ConfigWritten{true, true}}));
  EXPECT_EQ(read_file(dir_ / "config.toml"), config_text(saved));
  EXPECT_TRUE(captured.contains("Config saved"));

  const auto written = update(state, answers[0]);
  EXPECT_EQ(save_label(form(state)), "Saved!");
  EXPECT_FALSE(form(state).dirty);
  // The start-up entry is changed only after the file is written, so the two cannot disagree
  // because of a failed Save.
  EXPECT_EQ(effects(written), std::vector<SettingsEffect>{SetLaunchAtStartup{true}});
}

TEST_F(SettingsUpdate, ASuccessfulSaveClearsTheConfigProblemsButNotTheOthers) {
  const FileProblem config_problem{.file = "config.toml",
                                   .line = 2,
                                   .column = 15,
                                   .description = "expected a number",
                                   .outcome = "Using the defaults."};
  const FileProblem groups_problem{.file = "groups.json",
                                   .line = 1,
                                   .column = 3,
                                   .description = "syntax error",
                                   .outcome = "Starting with automatic groups."};
  SettingsState state = open_state();
  // The problems live in two places, the shared cell and the open form, and a Save has to clear
  // both. The test fills both to show that each is cleared at its own moment.
  shared_->problems.store({config_problem, groups_problem});
  form(state).problems = {config_problem, groups_problem};

  EXPECT_TRUE(effects(update(state, ConfigWritten{false, false})).empty());
  EXPECT_EQ(form(state).problems.size(), 2u) << "a failed Save fixes nothing";

  // The form drops the config.toml problem at once, while the shared cell waits for
  // ForgetConfigProblems to be run.
  const auto written = update(state, ConfigWritten{true, false});
  EXPECT_EQ(form(state).problems, std::vector<FileProblem>{groups_problem});
  EXPECT_EQ(effects(written), (std::vector<SettingsEffect>{SetLaunchAtStartup{false}, ForgetConfigProblems{}}));
  EXPECT_EQ(shared_->problems.load(), (std::vector<FileProblem>{config_problem, groups_problem}))
      << "the update itself touches no cell";
  run_effects(written);
  EXPECT_EQ(shared_->problems.load(), std::vector<FileProblem>{groups_problem});

  // The form no longer lists a config problem, so the second Save does not ask to forget one.
  EXPECT_EQ(effects(update(state, ConfigWritten{true, false})), std::vector<SettingsEffect>{SetLaunchAtStartup{false}})
      << "nothing left to forget";
}

TEST_F(SettingsUpdate, SaveOverAFileEditedSinceItWasReadKeepsItAndSaysSo) {
  SettingsState state = open_state();
  state.services.config_record = std::make_shared<ConfigRecord>();
  // The record remembers what the program last knew of the file. Here that is "no file", so the
  // one written below counts as an edit made by someone else.
  state.services.config_record->remember(std::nullopt);  // start-up found no file
  const std::string hand_edit = "# written by hand after start\nshelf_width = 260\n";
  std::ofstream(dir_ / "config.toml") << hand_edit;

  const auto answers = run_effects(update(state, SaveClicked{}));
  // The third flag reports that a copy of the edited file was kept, and it is what makes update
  // show the notice.
  ASSERT_EQ(answers, (std::vector<SettingsMessage>{ConfigWritten{true, false, true}}));
  update(state, answers[0]);
  EXPECT_EQ(read_file(dir_ / "config.toml.bak"), hand_edit);
  EXPECT_EQ(form(state).notice, kKeptEditedCopy);

  // The program wrote the file itself since: the next Save keeps nothing and says nothing.
  const auto again = run_effects(update(state, SaveClicked{}));
  ASSERT_EQ(again, (std::vector<SettingsMessage>{ConfigWritten{true, false, false}}));
  update(state, again[0]);
  // The notice belongs to one Save only; the next one that keeps no copy clears it.
  EXPECT_EQ(form(state).notice, "");
}

TEST_F(SettingsUpdate, AFailedSaveKeepsTheEditsUnsaved) {
  SettingsState state = open_state();
  // The folder does not exist, so the file cannot be opened for writing and the Save fails.
  state.services.program_directory = dir_ / "missing" / "folder";
  update(state, IconSizeChanged{"30"});
  log::Capture captured;
  const auto answers = run_effects(update(state, SaveClicked{}));
  ASSERT_EQ(answers, (std::vector<SettingsMessage>{ConfigWritten{false, false}}));
  EXPECT_TRUE(captured.contains("Failed to save config"));
  // The failure answer leaves the form dirty, so the edit is still there for another try.
  const auto written = update(state, answers[0]);
  EXPECT_TRUE(effects(written).empty()) << "no startup entry without a saved file";
  EXPECT_EQ(save_label(form(state)), "Save *");
}

// "Saved!" lasts for one message. After that the label depends on the form alone: opening a
// section, starting a recording or a capture with nothing recording leaves it clean and gives
// "Save", while a real edit gives "Save *".
TEST_F(SettingsUpdate, SavedTurnsBackIntoSaveWithTheNextMessage) {
  const struct {
    SettingsMessage next;
    std::string label;
  } cases[] = {
      {ToggleSection{"Behavior"}, "Save"},  {RecordHotkey{"next"}, "Save"},      {HotkeyCaptured{"Ctrl+K"}, "Save"},
      {SlotHeightChanged{"150"}, "Save *"}, {DockEdgeSelected{"Top"}, "Save *"},
  };
  for (const auto& c : cases) {
    SettingsState state = open_state();
    // The answer to a Save can be fed in directly, so no file has to be written to reach the
    // "Saved!" label.
    update(state, ConfigWritten{true, false});
    ASSERT_EQ(save_label(form(state)), "Saved!");
    update(state, c.next);
    EXPECT_EQ(save_label(form(state)), c.label);
  }
}

TEST_F(SettingsUpdate, TheStartupEntryFollowsTheSavedFlagAndItsFailureIsOnlyLogged) {
  SettingsState state = open_state();
  std::vector<bool> calls;
  // Stands in for the system call: it notes each flag and always fails. It refers to calls, which
  // must therefore outlive the state's use of it.
  state.services.launch_at_startup = [&calls](bool enabled) -> Status {
    calls.push_back(enabled);
    return Error{"access denied"};
  };
  log::Capture captured;
  run_effects(update(state, ConfigWritten{true, true}));
  run_effects(update(state, ConfigWritten{true, false}));
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  EXPECT_TRUE(captured.contains("Failed to update launch at startup"));
  EXPECT_TRUE(captured.contains("access denied"));
  // The file itself was written, so a start-up entry that could not be changed does not take back
  // "Saved!".
  EXPECT_EQ(save_label(form(state)), "Saved!");
}

TEST_F(SettingsUpdate, CloseDropsTheFormAndClosesTheWindow) {
  SettingsState state = open_state();
  // Copied first, because closing resets state.window and the id would be lost with it.
  const ui::WindowId window = state.window->id;
  update(state, ConfigWritten{true, false});
  const auto task = update(state, CloseClicked{});
  ASSERT_EQ(task.actions().size(), 1u);
  EXPECT_EQ(std::get<ui::CloseWindow>(task.actions()[0]).id, window);
  EXPECT_FALSE(state.window);
  // A second click finds no window, so it must not ask for another close.
  EXPECT_TRUE(update(state, CloseClicked{}).empty());
}

// The largest value is 2^32 - 1 = 4294967295, and one more is refused, not wrapped to 0. Signs,
// spaces, a decimal point and a hex prefix are refused as well. A refusal is an empty optional,
// which stays distinct from a valid "0".
TEST(ParseU32, TakesDigitsOnlyWithinRange) {
  EXPECT_EQ(parse_u32("0"), 0u);
  EXPECT_EQ(parse_u32("4294967295"), 4294967295u);
  for (const char* bad : {"", "4294967296", "-1", "+5", " 5", "5 ", "5.0", "0x10"}) {
    EXPECT_FALSE(parse_u32(bad)) << bad;
  }
}

}  // namespace
}  // namespace tessaron::settings

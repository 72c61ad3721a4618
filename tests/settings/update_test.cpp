// The settings window's messages as data: what each does to the form and the
// running shelf, and the window operations and effects it returns.
#include "settings/update.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/config_writer.h"
#include "core/unicode_text.h"
#include "core/log.h"
#include "desktop/monitors.h"
#include "platform/fake/desktop_fake.h"
#include "settings/view.h"
#include "shelf/effects.h"
#include "settings_fixture.h"

namespace tessaron::settings {
namespace {

using namespace shelf;  // the message records
using shelf::testing::moves;
using shelf::testing::resizes;
using testing::effects;
using testing::run_effects;
using testing::SettingsFixture;

class SettingsUpdate : public SettingsFixture {};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(SettingsUpdate, WithoutAFormEveryMessageIsIgnored) {
  ShelfState state = make_state();
  for (SettingsMessage m :
       {SettingsMessage(ShelfWidthChanged{"250"}), SettingsMessage(AutoHideToggled{true}),
        SettingsMessage(DockEdgeSelected{"Top"}), SettingsMessage(SaveClicked{}), SettingsMessage(CloseClicked{})}) {
    EXPECT_TRUE(settings_update(state, m).empty());
  }
  EXPECT_FALSE(state.config.auto_hide);
  EXPECT_EQ(state.dock, DockPosition::Left);
}

TEST_F(SettingsUpdate, TextEditsStoreTheTextAndMarkTheFormUnsaved) {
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
    ShelfState state = open_state();
    const AppConfig running = state.config;
    const std::string sent = std::visit(
        [](const auto& m) -> std::string {
          if constexpr (requires { m.value; }) return m.value;
          return {};
        },
        c.message);
    EXPECT_TRUE(settings_update(state, c.message).empty()) << sent;
    EXPECT_EQ((*state.settings).*c.field, sent);
    EXPECT_TRUE(state.settings->dirty) << sent;
    EXPECT_EQ(state.config, running) << "only the form changes: " << sent;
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
  for (const auto& c : cases) {
    ShelfState state = open_state();
    const AppConfig running = state.config;
    EXPECT_TRUE(settings_update(state, c.message).empty());
    EXPECT_EQ((*state.settings).*c.field, c.value);
    EXPECT_TRUE(state.settings->dirty);
    EXPECT_EQ(state.config, running);
  }
}

TEST_F(SettingsUpdate, ShelfWidthPreviewsOnlyWidthsTheShelfCanTake) {
  const struct {
    std::string text;
    DockPosition dock;
    std::vector<ui::Size> resized;
  } cases[] = {
      {"250", DockPosition::Left, {{250, 1080}}},
      {"250", DockPosition::Top, {{1920, 250}}},
      {"40", DockPosition::Right, {{40, 1080}}},
      {"600", DockPosition::Left, {{600, 1080}}},
      {"700", DockPosition::Left, {}},
      {"39", DockPosition::Left, {}},
      {"-250", DockPosition::Left, {}},
      {"25O", DockPosition::Left, {}},
      {"", DockPosition::Left, {}},
  };
  for (const auto& c : cases) {
    ShelfState state = open_state();
    state.dock = c.dock;
    const auto task = settings_update(state, ShelfWidthChanged{c.text});
    EXPECT_EQ(resizes(task), c.resized) << c.text;
    EXPECT_TRUE(moves(task).empty()) << "a preview never moves the shelf";
    EXPECT_EQ(state.settings->shelf_width, c.text);
    EXPECT_EQ(save_label(*state.settings), "Save *");
    EXPECT_EQ(state.config.shelf_width, 200u) << "the running width stays until the next start";
  }
}

TEST_F(SettingsUpdate, DockEdgeMovesTheShelfToTheNewEdgeAtOnce) {
  const struct {
    std::string text;
    bool icon_only;
    DockPosition dock;
    ui::Size size;
    ui::Point position;
  } cases[] = {
      {"Top", false, DockPosition::Top, {1920, 200}, {0, 0}},
      {"Right", false, DockPosition::Right, {200, 1080}, {1720, 0}},
      {"Right", true, DockPosition::Right, {50, 1080}, {1870, 0}},
      {"Left", false, DockPosition::Left, {200, 1080}, {0, 0}},
      {"TOP", false, DockPosition::Top, {1920, 200}, {0, 0}},
  };
  for (const auto& c : cases) {
    AppConfig config;
    config.icon_only_mode = c.icon_only;
    config.dock_position = "right";
    ShelfState state = open_state(config);
    const auto task = settings_update(state, DockEdgeSelected{c.text});
    EXPECT_EQ(resizes(task), std::vector<ui::Size>{c.size}) << c.text;
    EXPECT_EQ(moves(task), std::vector<ui::Point>{c.position}) << c.text;
    EXPECT_EQ(ui::effects_of<StoreDock>(task), std::vector<StoreDock>{{c.dock}});
    EXPECT_TRUE(effects(task).empty()) << c.text;
    EXPECT_EQ(state.dock, c.dock);
    EXPECT_EQ(state.config.dock_position, text::to_lower(c.text));
    EXPECT_EQ(state.settings->dock_position, c.text);
    EXPECT_TRUE(state.settings->dirty);
  }
}

TEST_F(SettingsUpdate, DockEdgeOnAMonitorBesideTheFirst) {
  ShelfState state = open_state({}, Rect{1920, 100, 1280, 1024});
  const auto task = settings_update(state, DockEdgeSelected{"Right"});
  EXPECT_EQ(resizes(task), std::vector<ui::Size>({{200, 1024}}));
  EXPECT_EQ(moves(task), std::vector<ui::Point>({{3000, 100}}));
}

class SettingsMonitors : public SettingsFixture {
 protected:
  SettingsMonitors() {
    // Out of order on purpose: the choice numbers them by position.
    desktop_->set_monitors({Rect{1920, 0, 1280, 1024}, Rect{0, 0, 1920, 1080}});
  }
  ShelfState open_with_monitors(AppConfig config = {}) {
    ShelfState state = open_state(std::move(config));
    // As the window's opening read them.
    state.monitors = enumerate_monitors(*desktop_);
    state.monitor_count = 2;
    return state;
  }
  std::shared_ptr<FakeDesktop> desktop_ = std::make_shared<FakeDesktop>();
};

TEST_F(SettingsMonitors, ChoosingAMonitorMovesTheShelfThere) {
  const struct {
    std::string choice;
    std::string dock;
    Rect monitor;
    std::string form_monitor;
    bool span;
    ui::Size size;
    ui::Point position;
  } cases[] = {
      {"Monitor 1", "left", {1920, 0, 1280, 1024}, "1", false, {200, 1024}, {1920, 0}},
      {"Monitor 0", "right", {0, 0, 1920, 1080}, "0", false, {200, 1080}, {1720, 0}},
      // Past the end: the last monitor.
      {"Monitor 7", "left", {1920, 0, 1280, 1024}, "7", false, {200, 1024}, {1920, 0}},
      {"nonsense", "left", {0, 0, 1920, 1080}, "0", false, {200, 1080}, {0, 0}},
      // At the top the shown place centres the strip the groups need (none here).
      {"All monitors", "top", {0, 0, 3200, 1080}, "0", true, {3200, 200}, {1500, 0}},
      // Spanning works only at the top; elsewhere it docks to monitor 0.
      {"All monitors", "left", {0, 0, 1920, 1080}, "0", true, {200, 1080}, {0, 0}},
  };
  for (const auto& c : cases) {
    AppConfig config;
    config.dock_position = c.dock;
    ShelfState state = open_with_monitors(config);
    const auto task = settings_update(state, MonitorSelected{c.choice});
    EXPECT_EQ(state.monitor, c.monitor) << c.choice;
    EXPECT_EQ(state.monitor_height, static_cast<float>(c.monitor.height));
    EXPECT_EQ(state.settings->monitor, c.form_monitor);
    EXPECT_EQ(state.settings->span_monitors, c.span);
    EXPECT_EQ(state.config.span_monitors, c.span);
    EXPECT_TRUE(state.settings->dirty);
    EXPECT_EQ(ui::effects_of<StoreMonitor>(task), std::vector<StoreMonitor>{{c.monitor}}) << c.choice;
    EXPECT_TRUE(effects(task).empty()) << c.choice;
    EXPECT_EQ(resizes(task), std::vector<ui::Size>{c.size}) << c.choice;
    EXPECT_EQ(moves(task), std::vector<ui::Point>{c.position}) << c.choice;
  }
}

TEST_F(SettingsMonitors, TheMonitorStoreReachesTheWorkersCell) {
  ShelfState state = open_with_monitors();
  const auto task = settings_update(state, MonitorSelected{"Monitor 1"});
  EXPECT_EQ(shared_->monitor.load(), (Rect{0, 0, 1920, 1080})) << "nothing is stored before the runtime runs it";
  run_effects(task);
  EXPECT_EQ(shared_->monitor.load(), (Rect{1920, 0, 1280, 1024}));
}

TEST_F(SettingsUpdate, AutoHideMovesStraightToTheHiddenOrShownPlace) {
  ShelfState state = open_state();
  auto task = settings_update(state, AutoHideToggled{true});
  EXPECT_TRUE(state.config.auto_hide);
  EXPECT_FALSE(state.revealed);
  EXPECT_EQ(moves(task), std::vector<ui::Point>{hidden_position(state.geometry())});
  EXPECT_EQ(effects(task), std::vector<SettingsEffect>{StoreAutoHide{true}});
  EXPECT_FALSE(state.anim_x.running() || state.anim_y.running()) << "no slide";
  run_effects(task);
  EXPECT_TRUE(shared_->auto_hide.load());

  task = settings_update(state, AutoHideToggled{false});
  EXPECT_TRUE(state.revealed);
  EXPECT_EQ(moves(task), std::vector<ui::Point>({{0, 0}}));
  EXPECT_EQ(effects(task), std::vector<SettingsEffect>{StoreAutoHide{false}});
  EXPECT_TRUE(state.settings->dirty);
  EXPECT_FALSE(state.settings->auto_hide);
}

TEST_F(SettingsUpdate, IconOnlyAnimatesTheBarAndTellsTheWorkerAndTheDrag) {
  AppConfig config;
  config.animation_speed = 0.5f;
  ShelfState state = open_state(config);
  const auto task = settings_update(state, IconOnlyToggled{true});
  EXPECT_TRUE(resizes(task).empty() && moves(task).empty()) << "the tick steps the animation";
  EXPECT_EQ(effects(task), (std::vector<SettingsEffect>{StoreIconOnly{true}, SetDragIconOnly{true}}));
  EXPECT_TRUE(state.config.icon_only_mode);
  EXPECT_TRUE(state.settings->icon_only_mode && state.settings->dirty);
  EXPECT_EQ(state.anim_width, ShelfAnimation::run(now(), std::chrono::milliseconds(400), 200, 50, kEaseSnap));
  EXPECT_FALSE(state.anim_height.running() || state.anim_x.running());
  run_effects(task);
  EXPECT_TRUE(shared_->icon_only.load());
  EXPECT_TRUE(drag_->icon_only());

  const auto off = settings_update(state, IconOnlyToggled{false});
  EXPECT_EQ(effects(off), (std::vector<SettingsEffect>{StoreIconOnly{false}, SetDragIconOnly{false}}));
  EXPECT_EQ(state.anim_width.from, 50);
  EXPECT_EQ(state.anim_width.to, 200);
}

TEST_F(SettingsUpdate, IconOnlyAtTheTopShrinksToACentredStrip) {
  AppConfig config;
  config.dock_position = "top";
  ShelfState state = open_state(config);
  state.groups = shelf::testing::test_groups(3);
  settings_update(state, IconOnlyToggled{true});
  const auto ms200 = std::chrono::milliseconds(200);
  EXPECT_EQ(state.anim_width, ShelfAnimation::run(now(), ms200, 1920, 153, kEaseSnap));
  EXPECT_EQ(state.anim_height, ShelfAnimation::run(now(), ms200, 200, 50, kEaseSnap));
  // From where three full cards sit centred to where three icons sit centred.
  EXPECT_EQ(state.anim_x, ShelfAnimation::run(now(), ms200, 570, 883.5f, kEaseSnap));

  state.anim_width = state.anim_height = state.anim_x = {};
  settings_update(state, IconOnlyToggled{false});
  EXPECT_EQ(state.anim_height, ShelfAnimation::run(now(), ms200, 50, 200, kEaseSnap));
  EXPECT_FALSE(state.anim_width.running() || state.anim_x.running());
}

TEST_F(SettingsUpdate, RecordingMovesBetweenRowsAndCancelLeavesTheFormClean) {
  ShelfState state = open_state();
  state.settings->next_group = "Ctrl+Alt+Right";
  settings_update(state, RecordHotkey{"next"});
  EXPECT_EQ(state.settings->recording, "next");
  settings_update(state, RecordHotkey{"toggle"});
  EXPECT_EQ(state.settings->recording, "toggle");
  settings_update(state, RecordHotkey{""});
  EXPECT_FALSE(state.settings->recording);
  EXPECT_EQ(state.settings->next_group, "Ctrl+Alt+Right");
  EXPECT_FALSE(state.settings->dirty);
  EXPECT_EQ(save_label(*state.settings), "Save");
}

TEST_F(SettingsUpdate, ACaptureWithNothingRecordingChangesNothing) {
  ShelfState state = open_state();
  const SettingsForm before = *state.settings;
  EXPECT_TRUE(settings_update(state, HotkeyCaptured{"Ctrl+Alt+K"}).empty());
  EXPECT_EQ(*state.settings, before);
}

TEST_F(SettingsUpdate, ACaptureFillsTheRecordingRowAndEndsTheRecording) {
  const struct {
    std::string action;
    std::string SettingsForm::*field;
  } cases[] = {{"next", &SettingsForm::next_group},
               {"prev", &SettingsForm::prev_group},
               {"toggle", &SettingsForm::toggle_shelf}};
  for (const auto& c : cases) {
    ShelfState state = open_state();
    settings_update(state, RecordHotkey{c.action});
    settings_update(state, HotkeyCaptured{"Shift+F5"});
    EXPECT_EQ((*state.settings).*c.field, "Shift+F5") << c.action;
    EXPECT_FALSE(state.settings->recording);
    EXPECT_TRUE(state.settings->dirty);
  }
}

TEST_F(SettingsUpdate, SectionsOpenAndCloseWithoutMarkingTheFormUnsaved) {
  ShelfState state = open_state();
  EXPECT_EQ(state.settings->expanded_sections, std::set<std::string>{"Appearance"});
  settings_update(state, ToggleSection{"Hotkeys"});
  settings_update(state, ToggleSection{"Appearance"});
  EXPECT_EQ(state.settings->expanded_sections, std::set<std::string>{"Hotkeys"});
  EXPECT_FALSE(state.settings->dirty);
}

TEST_F(SettingsUpdate, SaveWritesTheFileAndOnlyThenSaysSaved) {
  AppConfig config;
  config.border_radius = 6;
  ShelfState state = open_state(config);
  settings_update(state, BorderRadiusChanged{"12"});
  settings_update(state, AutoStartToggled{true});
  const SettingsForm form = *state.settings;

  log::Capture captured;
  const auto save = settings_update(state, SaveClicked{});
  EXPECT_EQ(effects(save), (std::vector<SettingsEffect>{WriteConfig{dir_, form}}));
  EXPECT_EQ(save_label(*state.settings), "Save *") << "nothing is written yet";
  EXPECT_FALSE(std::filesystem::exists(dir_ / "config.toml"));

  const auto answers = run_effects(save);
  ASSERT_EQ(answers, (std::vector<ShelfMessage>{Settings{ConfigWritten{true, true}}}));
  EXPECT_EQ(read_file(dir_ / "config.toml"), config_text(form));
  EXPECT_TRUE(captured.contains("Config saved"));

  const auto written = settings_update(state, std::get<Settings>(answers[0]).message);
  EXPECT_EQ(save_label(*state.settings), "Saved!");
  EXPECT_FALSE(state.settings->dirty);
  EXPECT_EQ(effects(written), std::vector<SettingsEffect>{SetLaunchAtStartup{true}});
  EXPECT_EQ(state.config.border_radius, 6) << "the running shelf keeps its radius until the next start";
}

TEST_F(SettingsUpdate, ASuccessfulSaveClearsTheConfigProblemsButNotTheOthers) {
  const FileProblem config_problem{.file = "config.toml", .line = 2, .column = 15, .description = "expected a number",
                                   .outcome = "Using the defaults."};
  const FileProblem groups_problem{.file = "groups.json", .line = 1, .column = 3, .description = "syntax error",
                                   .outcome = "Starting with automatic groups."};
  ShelfState state = open_state();
  state.shared->problems.store({config_problem, groups_problem});
  state.settings->problems = {config_problem, groups_problem};

  EXPECT_TRUE(effects(settings_update(state, ConfigWritten{false, false})).empty());
  EXPECT_EQ(state.settings->problems.size(), 2u) << "a failed Save fixes nothing";

  const auto written = settings_update(state, ConfigWritten{true, false});
  EXPECT_EQ(state.settings->problems, std::vector<FileProblem>{groups_problem});
  EXPECT_EQ(effects(written), (std::vector<SettingsEffect>{SetLaunchAtStartup{false}, ForgetConfigProblems{}}));
  EXPECT_EQ(state.shared->problems.load(), (std::vector<FileProblem>{config_problem, groups_problem}))
      << "the update itself touches no cell";
  run_effects(written);
  EXPECT_EQ(state.shared->problems.load(), std::vector<FileProblem>{groups_problem});

  EXPECT_EQ(effects(settings_update(state, ConfigWritten{true, false})),
            std::vector<SettingsEffect>{SetLaunchAtStartup{false}})
      << "nothing left to forget";
}

TEST_F(SettingsUpdate, AFailedSaveKeepsTheEditsUnsaved) {
  ShelfState state = open_state();
  state.services.program_directory = dir_ / "missing" / "folder";
  settings_update(state, IconSizeChanged{"30"});
  log::Capture captured;
  const auto answers = run_effects(settings_update(state, SaveClicked{}));
  ASSERT_EQ(answers, (std::vector<ShelfMessage>{Settings{ConfigWritten{false, false}}}));
  EXPECT_TRUE(captured.contains("Failed to save config"));
  const auto written = settings_update(state, std::get<Settings>(answers[0]).message);
  EXPECT_TRUE(effects(written).empty()) << "no startup entry without a saved file";
  EXPECT_EQ(save_label(*state.settings), "Save *");
}

TEST_F(SettingsUpdate, SavedTurnsBackIntoSaveWithTheNextMessage) {
  const struct {
    SettingsMessage next;
    std::string label;
  } cases[] = {
      {ToggleSection{"Behavior"}, "Save"},  {RecordHotkey{"next"}, "Save"},      {HotkeyCaptured{"Ctrl+K"}, "Save"},
      {SlotHeightChanged{"150"}, "Save *"}, {DockEdgeSelected{"Top"}, "Save *"},
  };
  for (const auto& c : cases) {
    ShelfState state = open_state();
    settings_update(state, ConfigWritten{true, false});
    ASSERT_EQ(save_label(*state.settings), "Saved!");
    settings_update(state, c.next);
    EXPECT_EQ(save_label(*state.settings), c.label);
  }
}

TEST_F(SettingsUpdate, TheStartupEntryFollowsTheSavedFlagAndItsFailureIsOnlyLogged) {
  ShelfState state = open_state();
  std::vector<bool> calls;
  state.services.launch_at_startup = [&calls](bool enabled) -> Status {
    calls.push_back(enabled);
    return Error{"access denied"};
  };
  log::Capture captured;
  run_effects(settings_update(state, ConfigWritten{true, true}));
  run_effects(settings_update(state, ConfigWritten{true, false}));
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  EXPECT_TRUE(captured.contains("Failed to update launch at startup"));
  EXPECT_TRUE(captured.contains("access denied"));
  EXPECT_EQ(save_label(*state.settings), "Saved!");
}

TEST_F(SettingsUpdate, CloseDropsTheFormAndClosesTheWindow) {
  ShelfState state = open_state();
  const ui::WindowId window = *state.settings_window;
  settings_update(state, ConfigWritten{true, false});
  const auto task = settings_update(state, CloseClicked{});
  ASSERT_EQ(task.actions().size(), 1u);
  EXPECT_EQ(std::get<ui::CloseWindow>(task.actions()[0]).id, window);
  EXPECT_FALSE(state.settings_window);
  EXPECT_FALSE(state.settings);
  EXPECT_TRUE(settings_update(state, CloseClicked{}).empty());
}

TEST(ParseU32, TakesDigitsOnlyWithinRange) {
  EXPECT_EQ(parse_u32("0"), 0u);
  EXPECT_EQ(parse_u32("4294967295"), 4294967295u);
  for (const char* bad : {"", "4294967296", "-1", "+5", " 5", "5 ", "5.0", "0x10"}) {
    EXPECT_FALSE(parse_u32(bad)) << bad;
  }
}

}  // namespace
}  // namespace tessaron::settings

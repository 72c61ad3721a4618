/*
 * Checks how update changes the shelf's state and which actions it returns for clicks, worker
 * messages, the welcome card and the window handle, and how the state and the window start out. A
 * test builds a ShelfState, passes it a message and reads the returned task as data: resizes,
 * moves, slot queries and effects such as SendToWorker. The state changes at once, while what
 * leaves the shelf waits for settle or carry_out to perform the effects, so tests that check the
 * worker's channel, the shared state or config.toml go through one of them.
 */
#include "shelf/update.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/log.h"
#include "float_compare.h"
#include "shelf/effects.h"
#include "shelf/shelf_window.h"
#include "shelf_fixture.h"

namespace tessaron::shelf {
namespace {

using namespace std::chrono_literals;
using testing::moves;
using testing::queried_ids;
using testing::resizes;
using testing::same;
using testing::shelf_lines;

class ShelfUpdate : public testing::ShelfFixture {
 protected:
  // Puts the groups straight into the state without an update, so no resize, move or log line
  // comes before the step under test.
  ShelfState with_groups(AppConfig config, std::size_t count, std::size_t windows = 1) {
    ShelfState state = make_state(std::move(config));
    state.groups = testing::test_groups(count, windows);
    return state;
  }
  // Returns the click's task without carrying it out: the state changes, but the worker and the
  // shared state see nothing unless the test performs the effects.
  ShelfTask click(ShelfState& state, const GroupId& id) const { return update(state, GroupClicked{id, now()}); }
  static AppConfig docked(std::string edge, bool icon_only = false) {
    AppConfig config;
    config.dock_position = std::move(edge);
    config.icon_only_mode = icon_only;
    return config;
  }
};

// --- Group clicks -----------------------------------------------------------

TEST_F(ShelfUpdate, FirstClickExpandsActivatesAndSwitches) {
  // Two windows in each group, so the last log line names two expected rows for the opened one.
  ShelfState state = with_groups({}, 3, 2);
  const GroupId a = state.groups[0].id;
  log::Capture capture;
  const ShelfTask task = click(state, a);
  EXPECT_TRUE(state.expanded);
  EXPECT_EQ(state.expanded_group, a);
  // The start is the instant the click carries, and the tick's expansion pulse counts its age from
  // it.
  EXPECT_EQ(state.expand_started, now());
  EXPECT_TRUE(state.groups[0].is_active);
  EXPECT_FALSE(state.groups[1].is_active);
  EXPECT_EQ(ui::effects_of<SendToWorker>(task), std::vector<SendToWorker>{{SwitchToGroup{a}}});
  EXPECT_EQ(ui::effects_of<StoreExpanded>(task), std::vector<StoreExpanded>{{a}});
  // Besides the two effects only a resize to the unchanged docked size, so
  // that the view is laid out again.
  EXPECT_EQ(task.actions().size(), 3u);
  ASSERT_EQ(resizes(task).size(), 1u);
  EXPECT_TRUE(same(resizes(task).at(0), {200, 1080}));
  const std::string k = a.text();
  // Nothing has been measured, so the list of keys is empty and the rows are named by the ids they
  // are expected to have. The task itself holds no query for them yet.
  EXPECT_EQ(shelf_lines(capture.messages(), "[expand]"),
            (std::vector<std::string>{
                "[expand] GroupClicked id=01000000, was_expanded=false, collapsing=false",
                "[expand] Current bounds keys: []",
                "[expand] Forcing resize to 200x1080 to trigger layout recalc (slots measured after the layout)",
                "[expand] Expected expanded container IDs: [\"" + k + "-0\", \"" + k + "-1\"]",
            }));
}

TEST_F(ShelfUpdate, ClickingTheExpandedGroupCollapsesItWithoutSending) {
  ShelfState state = with_groups({}, 2);
  const GroupId a = state.groups[0].id;
  click(state, a);
  // The keys the shelf stored for the worker, in the map's order.
  update(state, SlotBoundsMeasured{"k2", ui::Rectangle{0, 0, 10, 10}});
  // Measured second but listed first: the log follows the order of the keys, not of arrival.
  // Neither store is carried out, so the list comes from what the state keeps.
  update(state, SlotBoundsMeasured{"k1", ui::Rectangle{0, 20, 10, 10}});
  log::Capture capture;
  const ShelfTask task = click(state, a);
  EXPECT_FALSE(state.expanded);
  EXPECT_FALSE(state.expand_started.has_value());
  // The first click already asked for the switch, so closing the group must not ask again; only
  // the shared expanded id is cleared.
  EXPECT_TRUE(ui::effects_of<SendToWorker>(task).empty());
  EXPECT_EQ(ui::effects_of<StoreExpanded>(task), std::vector<StoreExpanded>{{std::nullopt}});
  // A collapse logs no expected container ids, because no window rows will be laid out.
  EXPECT_EQ(shelf_lines(capture.messages(), "[expand] "),
            (std::vector<std::string>{
                "[expand] GroupClicked id=01000000, was_expanded=true, collapsing=true",
                "[expand] Current bounds keys: [\"k1\", \"k2\"]",
                "[expand] Forcing resize to 200x1080 to trigger layout recalc (slots measured after the layout)",
            }));
}

TEST_F(ShelfUpdate, ClickingAnotherGroupSwitchesToIt) {
  ShelfState state = with_groups({}, 2);
  const GroupId a = state.groups[0].id;
  const GroupId b = state.groups[1].id;
  click(state, a);
  log::Capture capture;
  const ShelfTask task = click(state, b);
  EXPECT_TRUE(state.expanded);
  EXPECT_EQ(state.expanded_group, b);
  // The click moves the active mark itself, without waiting for the worker's next list, and takes
  // it from the group that had it.
  EXPECT_FALSE(state.groups[0].is_active);
  EXPECT_TRUE(state.groups[1].is_active);
  EXPECT_EQ(ui::effects_of<SendToWorker>(task), std::vector<SendToWorker>{{SwitchToGroup{b}}});
  EXPECT_EQ(ui::effects_of<StoreExpanded>(task), std::vector<StoreExpanded>{{b}});
  EXPECT_TRUE(capture.contains("[expand] GroupClicked id=02000000, was_expanded=true, collapsing=false"));
  // Nothing measured yet in this test: no keys to print.
  EXPECT_TRUE(capture.contains("[expand] Current bounds keys: []"));
}

TEST_F(ShelfUpdate, ClicksReachTheWorkerThroughTheirEffects) {
  ShelfState state = with_groups({}, 1);
  const GroupId a = state.groups[0].id;
  // settle carries out the click's effects, so SwitchToGroup is in the channel before the window
  // click below adds its own command.
  testing::settle(state, GroupClicked{a, now()});
  const ShelfTask task = update(state, WindowClicked{-77});
  EXPECT_EQ(ui::effects_of<SendToWorker>(task), std::vector<SendToWorker>{{ActivateWindow{-77}}});
  // A window click changes no layout: the command is the whole task.
  EXPECT_EQ(task.actions().size(), 1u);
  testing::carry_out(task);
  EXPECT_EQ(sent(), (std::vector<WorkerCommand>{SwitchToGroup{a}, ActivateWindow{-77}}));
  // Written by the StoreExpanded effect of the group click; the window click leaves it as it was.
  EXPECT_EQ(shared_->expanded.load().value(), a);
}

TEST_F(ShelfUpdate, WithoutAWorkerClicksOnlyChangeTheShelf) {
  // This state has no command sender. The click must still expand the shelf, and both clicks must
  // pass without an exception.
  ShelfState state = make_state({}, testing::kFullHd, /*with_commands=*/false);
  state.groups = testing::test_groups(1);
  testing::settle(state, GroupClicked{state.groups[0].id, now()});
  testing::settle(state, WindowClicked{42});
  EXPECT_TRUE(state.expanded);
  EXPECT_TRUE(sent().empty());
}

TEST_F(ShelfUpdate, ClicksToAGoneWorkerAreDropped) {
  ShelfState state = with_groups({}, 1);
  // Here the state keeps its sender but the receiving end is gone, so the command has nowhere to
  // go; settle must get past that and keep the expansion.
  commands_.reset();
  testing::settle(state, GroupClicked{state.groups[0].id, now()});
  EXPECT_TRUE(state.expanded);
}

TEST_F(ShelfUpdate, IconOnlyClicksChangeTheThicknessAndMeasureAtOnce) {
  // The window stays on its monitor: a right bar keeps its right edge, and a
  // full-width panel at the top starts at the monitor's left edge.
  struct Case {
    const char* name;
    std::string edge;
    std::size_t groups;
    ui::Size expand;
    // Empty where the position stays the same and no move may be sent: a left bar starts at x 0 in
    // both sizes.
    std::optional<ui::Point> expand_move;
    ui::Size collapse;
    std::optional<ui::Point> collapse_move;
  };
  // A right bar starts at 1920 - 200 = 1720 when open and at 1920 - 50 = 1870 when closed. The
  // strip at the top is centred: a width of 153 gives (1920 - 153) / 2 = 883.5, and a width of 60
  // gives 930.
  const std::vector<Case> cases = {
      {"right", "right", 3, {200, 1080}, ui::Point{1720, 0}, {50, 1080}, ui::Point{1870, 0}},
      {"left", "left", 3, {200, 1080}, std::nullopt, {50, 1080}, std::nullopt},
      {"top, three groups", "top", 3, {1920, 200}, ui::Point{0, 0}, {153, 50}, ui::Point{883.5f, 0}},
      {"top, one group", "top", 1, {1920, 200}, ui::Point{0, 0}, {60, 50}, ui::Point{930, 0}},
  };
  for (const auto& c : cases) {
    ShelfState state = with_groups(docked(c.edge, true), c.groups);
    const GroupId a = state.groups[0].id;
    // Opening from the icons changes the thickness from 50 to 200, and the task then carries the
    // slot queries too, unlike a click that keeps the size.
    const ShelfTask expand = click(state, a);
    EXPECT_EQ(resizes(expand).size(), 1u) << c.name;
    EXPECT_TRUE(same(resizes(expand).at(0), c.expand)) << c.name;
    EXPECT_EQ(moves(expand).size(), c.expand_move ? 1u : 0u) << c.name;
    if (c.expand_move) {
      EXPECT_TRUE(same(moves(expand).at(0), *c.expand_move)) << c.name;
    }
    // The other cards and the expanded group's one window row.
    EXPECT_EQ(queried_ids(expand).size(), c.groups) << c.name;

    const ShelfTask collapse = click(state, a);
    EXPECT_TRUE(same(resizes(collapse).at(0), c.collapse)) << c.name;
    EXPECT_EQ(moves(collapse).size(), c.collapse_move ? 1u : 0u) << c.name;
    if (c.collapse_move) {
      EXPECT_TRUE(same(moves(collapse).at(0), *c.collapse_move)) << c.name;
    }
    // Each group is a card again, so the number of queries is the same although the row's key has
    // given way to the card's.
    EXPECT_EQ(queried_ids(collapse).size(), c.groups) << c.name;
  }
}

TEST_F(ShelfUpdate, IconOnlySwitchBetweenGroupsKeepsTheSizeAndDefersMeasuring) {
  ShelfState state = with_groups(docked("right", true), 2);
  click(state, state.groups[0].id);
  const ShelfTask task = click(state, state.groups[1].id);
  // The shelf is already 200 thick, so the resize below repeats the current size to have the view
  // laid out again, and measuring waits until after that layout.
  EXPECT_TRUE(queried_ids(task).empty());
  EXPECT_TRUE(same(resizes(task).at(0), {200, 1080}));
}

TEST_F(ShelfUpdate, TopDockExpandsToTheFullWidthFromTheLeftEdgeAndCollapsesToTheCentredStrip) {
  ShelfState state = with_groups(docked("top"), 5);
  const ShelfTask expand = click(state, state.groups[0].id);
  EXPECT_TRUE(same(resizes(expand).at(0), {1920, 200}));
  ASSERT_EQ(moves(expand).size(), 1u);
  // The resize needs this move: a panel 1920 wide that started at the centred strip's left edge
  // would run past the right side of the monitor.
  EXPECT_TRUE(same(moves(expand).at(0), {0, 0}));
  const ShelfTask collapse = click(state, state.groups[0].id);
  // Five 240-pixel cards and their gaps: 1268 wide, 326 from the left.
  EXPECT_TRUE(same(resizes(collapse).at(0), {1268, 200}));
  ASSERT_EQ(moves(collapse).size(), 1u);
  EXPECT_TRUE(same(moves(collapse).at(0), {326, 0}));
}

// --- Groups from the worker ---------------------------------------------------

TEST_F(ShelfUpdate, TopStripFollowsTheGroupCount) {
  ShelfState state = with_groups(docked("top"), 2);
  log::Capture capture;
  // The strip's width depends on the number of cards, so a longer list both widens and recentres
  // it: (1920 - 1268) / 2 = 326.
  const ShelfTask task = deliver(state, UpdateGroups{testing::test_groups(5)});
  EXPECT_EQ(state.groups.size(), 5u);
  EXPECT_TRUE(same(resizes(task).at(0), {1268, 200}));
  EXPECT_TRUE(same(moves(task).at(0), {326, 0}));
  EXPECT_EQ(shelf_lines(capture.messages(), "[move]"),
            std::vector<std::string>{"[move] UpdateGroups → (326,0) auto_hide=false visible=true"});
}

TEST_F(ShelfUpdate, AHiddenTopStripFollowsTheCountOutOfSight) {
  AppConfig config = docked("top", true);
  config.auto_hide = true;
  ShelfState state = make_state(config);
  const ShelfTask task = deliver(state, UpdateGroups{testing::test_groups(3)});
  EXPECT_TRUE(same(resizes(task).at(0), {153, 50}));
  // Centred like a shown strip, but with its top at -50, exactly its own height above the monitor,
  // so the new size does not bring it into view.
  EXPECT_TRUE(same(moves(task).at(0), {883.5f, -50}));
}

TEST_F(ShelfUpdate, GroupsAloneChangeNothingElse) {
  struct Case {
    const char* name;
    std::string edge;
    std::size_t before;
    std::size_t after;
    bool expanded;
  };
  const std::vector<Case> cases = {
      {"top, same count", "top", 3, 3, false},
      {"side dock", "left", 1, 4, false},
      {"top, a group expanded", "top", 1, 4, true},
  };
  for (const auto& c : cases) {
    ShelfState state = with_groups(docked(c.edge), c.before);
    // Only the flag is set, with no expanded_group; that is enough to keep the panel at the top
    // from following the count.
    state.expanded = c.expanded;
    log::Capture capture;
    // Two windows per group instead of one, so the lists differ even where the count is equal, and
    // the comparison below proves that the new list was taken.
    auto fresh = testing::test_groups(c.after, 2);
    const ShelfTask task = deliver(state, UpdateGroups{fresh});
    // Each case has its own reason: an equal count gives an equal strip, a side bar's size does
    // not depend on the count, and an expanded panel at the top spans the monitor.
    EXPECT_TRUE(resizes(task).empty() && moves(task).empty()) << c.name;
    EXPECT_EQ(state.groups, fresh) << c.name;
    EXPECT_EQ(state.expanded, c.expanded) << c.name;
    EXPECT_TRUE(shelf_lines(capture.lines(), "[move]").empty()) << c.name << ": the strip keeps its size";
  }
}

// --- Visibility toggle --------------------------------------------------------

// Put away, the window is hidden where it stands: moved past the right edge
// it would show on a monitor to the right.
TEST_F(ShelfUpdate, ToggleVisibilityHidesTheWindowInPlaceAndShowsItAgain) {
  ShelfState state = make_state(docked("right"));
  // Collects a task's show and hide requests in order, so a repeated or contradictory one fails
  // the comparison.
  const auto shown = [](const ShelfTask& task) {
    std::vector<bool> out;
    for (const auto& a : task.actions()) {
      if (const auto* s = std::get_if<ui::SetWindowShown>(&a)) out.push_back(s->shown);
    }
    return out;
  };
  const ShelfTask hide = deliver(state, ToggleVisibility{});
  EXPECT_FALSE(state.visible);
  EXPECT_EQ(shown(hide), std::vector<bool>{false});
  // Holds with no move at all; a move that is sent must keep the docked position, 1920 - 200 =
  // 1720.
  for (const auto& at : moves(hide)) EXPECT_TRUE(same(at, {1720, 0}));
  const ShelfTask show = deliver(state, ToggleVisibility{});
  EXPECT_TRUE(state.visible);
  EXPECT_EQ(shown(show), std::vector<bool>{true});
  EXPECT_TRUE(same(moves(show).at(0), {1720, 0}));
  // The shelf is back in its place at once, not sliding towards it.
  EXPECT_FALSE(state.anim_x.running());
}

TEST_F(ShelfUpdate, ShowShelfShowsAHiddenShelfAndLeavesAShownOneAlone) {
  ShelfState state = make_state(docked("right"));
  const auto show = [&] { return deliver(state, ShowShelf{}); };
  // Unlike ToggleVisibility, this request does not flip the flag: a shown shelf stays shown and
  // gets no move.
  EXPECT_TRUE(moves(show()).empty());
  EXPECT_TRUE(state.visible);
  deliver(state, ToggleVisibility{});
  ASSERT_FALSE(state.visible);
  const ShelfTask task = show();
  EXPECT_TRUE(state.visible);
  ASSERT_EQ(moves(task).size(), 1u);
  EXPECT_TRUE(same(moves(task).at(0), {1720, 0}));
  // A second request finds it shown.
  EXPECT_TRUE(moves(show()).empty());
  EXPECT_TRUE(state.visible);
}

// --- The settings window ---------------------------------------------------------

TEST_F(ShelfUpdate, TheTraysOpenConfigBecomesARequestForTheSettingsWindow) {
  ShelfState state = make_state();
  const ShelfTask task = deliver(state, OpenSettings{});
  // The shelf opens no window itself. It turns the inbox message into one that its task hands
  // back, and its own update answers that one with an empty task.
  EXPECT_EQ(testing::emitted(task), std::vector<ShelfMessage>{SettingsRequested{}});
  EXPECT_TRUE(update(state, SettingsRequested{}).empty()) << "a shelf alone has no settings window to open";
}

// --- Welcome ------------------------------------------------------------------------

TEST_F(ShelfUpdate, DismissWelcomeClearsTheCardAndPersistsTheFlag) {
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the effect is carried out. The width line serves to show that other settings survive.
  std::ofstream(dir_ / "config.toml") << "shelf_width = 180\nfirst_run_complete = false\n";
  ShelfState state = make_state();
  state.show_welcome = true;
  const ShelfTask task = update(state, DismissWelcome{});
  EXPECT_FALSE(state.show_welcome);
  // update sets the flag in memory itself; the file changes only with carry_out below.
  EXPECT_TRUE(state.config.first_run_complete);
  EXPECT_EQ(ui::effects_of<MarkFirstRunComplete>(task), std::vector<MarkFirstRunComplete>{{dir_}});
  EXPECT_EQ(task.actions().size(), 1u);
  EXPECT_TRUE(testing::carry_out(task).empty());
  std::stringstream text;
  text << std::ifstream(dir_ / "config.toml").rdbuf();
  // rfind from position 0 can match only at the start, so this is a prefix check: the width line
  // is unchanged, the flag has changed in its place, and text after it is not compared.
  EXPECT_EQ(text.str().rfind("shelf_width = 180\nfirst_run_complete = true", 0), 0u) << text.str();
}

TEST_F(ShelfUpdate, DismissWelcomeKeepsTheFlagWhenTheFileCannotBeWritten) {
  ShelfState state = make_state();
  // A folder that was not created below the scratch directory, so the write fails.
  state.services.program_directory = dir_ / "missing" / "folder";
  log::Capture capture;
  testing::settle(state, DismissWelcome{});
  // The failed write is logged but does not take back the flag in memory.
  EXPECT_TRUE(state.config.first_run_complete);
  EXPECT_TRUE(capture.contains("ERROR tessaron::shelf: Failed to persist first_run_complete"));
}

// --- The shelf window's handle ---------------------------------------------------

TEST_F(ShelfUpdate, TheShelfWindowsHandleIsStoredForTheWorkerWhenThereIsOne) {
  ShelfState state = make_state();
  const ShelfTask task = update(state, ShelfWindowReady{0x1234});
  EXPECT_EQ(ui::effects_of<StoreShelfWindow>(task), std::vector<StoreShelfWindow>{{0x1234}});
  // The shell knows the bar by the same handle: the strip is asked for now.
  const std::vector<ReserveEdge> asked{{EdgeRequest{0x1234, DockPosition::Left, testing::kFullHd, 200, false}}};
  // Both effects carry the same handle. The request also names the docked edge, the monitor and
  // the 200-pixel thickness of the bar.
  EXPECT_EQ(ui::effects_of<ReserveEdge>(task), asked);
  EXPECT_EQ(task.actions().size(), 2u);
  // A window without a handle (the headless host) has nothing to hand over.
  EXPECT_TRUE(update(state, ShelfWindowReady{std::nullopt}).empty());
}

// --- Boot state -------------------------------------------------------------------

TEST_F(ShelfUpdate, BootStateFollowsTheConfiguration) {
  // The edge is written with a capital here and in lower case in other tests; both select the same
  // dock.
  AppConfig config = docked("Top");
  config.auto_hide = true;
  // A monitor left of the origin and 1200 high, so the height check below cannot pass on the
  // fixture's usual 1080.
  const ShelfState state = make_state(config, {-1920, 0, 1920, 1200});
  EXPECT_EQ(state.dock, DockPosition::Top);
  // With auto-hide the shelf starts unrevealed yet visible: the two flags are separate, and
  // ToggleVisibility acts on the second.
  EXPECT_FALSE(state.revealed);
  EXPECT_TRUE(state.visible);
  EXPECT_FALSE(state.expanded);
  // A first start greets the person; once dismissed, the card stays away.
  EXPECT_TRUE(state.show_welcome);
  config.first_run_complete = true;
  EXPECT_FALSE(make_state(config).show_welcome);
  EXPECT_EQ(state.monitor_height, 1200);
  EXPECT_EQ(state.shelf_window, shelf_window_);
  // The shelf starts at rest, with no animation for the first tick to step.
  EXPECT_FALSE(state.anim_x.running() || state.anim_y.running() || state.anim_width.running() ||
               state.anim_height.running());
}

TEST(ShelfWindow, OpensAsABorderlessTopmostStripThatIgnoresClose) {
  AppConfig config;
  config.auto_hide = true;
  const ui::WindowSettings s =
      shelf_window_settings(config, MonitorInfo{.width = 1920, .height = 1080}, DockPosition::Left);
  // With auto-hide the window opens out of sight: 200 wide at x -200, it ends exactly at the
  // monitor's left edge.
  EXPECT_EQ(s.position, ui::WindowPosition::at({-200, 0}));
  EXPECT_EQ(s.size, (ui::Size{200, 1080}));
  EXPECT_FALSE(s.decorations);
  EXPECT_FALSE(s.resizable);
  EXPECT_TRUE(s.transparent);
  EXPECT_EQ(s.level, ui::WindowLevel::AlwaysOnTop);
  EXPECT_FALSE(s.shown_in_taskbar);
  // A request to close the window must not take the shelf away.
  EXPECT_FALSE(s.close_on_request);
  EXPECT_FALSE(s.accepts_file_drops);
}

}  // namespace
}  // namespace tessaron::shelf

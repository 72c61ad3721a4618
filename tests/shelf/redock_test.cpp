// The one way the shelf changes edge, monitor, icon-only mode or auto-hide:
// where each request lands the window, what it tells the worker, and that a
// snap and the settings window agree.
#include "shelf/redock.h"

#include <gtest/gtest.h>

#include "float_compare.h"
#include "shelf/effects.h"
#include "shelf/snap.h"
#include "shelf/update.h"
#include "shelf_fixture.h"

namespace tessaron::shelf {
namespace {

using testing::moves;
using testing::resizes;
using testing::same;

class Redock : public testing::ShelfFixture {
 protected:
  ShelfState docked(std::string edge, std::size_t groups = 0, bool icon_only = false) {
    AppConfig config;
    config.dock_position = std::move(edge);
    config.icon_only_mode = icon_only;
    ShelfState state = make_state(config);
    state.groups = testing::test_groups(groups);
    return state;
  }
  // Where a jump left the window: its last resize and move.
  static ui::Rectangle jumped_to(const ShelfTask& task) {
    const ui::Size size = resizes(task).at(0);
    const ui::Point at = moves(task).at(0);
    return {at.x, at.y, size.width, size.height};
  }
  // Where a glide ends.
  static ui::Rectangle glides_to(const ShelfState& state) {
    return {state.anim_x.to, state.anim_y.to, state.anim_width.to, state.anim_height.to};
  }
  ShelfTask ask(ShelfState& state, PlacementChange change) const {
    return update(state, ChangePlacement{std::move(change), now()});
  }
};

// Before the shelf had this one way in, the settings window gave a full-width
// bar at the monitor's left edge for a collapsed shelf at the top, and the snap
// a centred strip for an expanded one; each was wrong in one case.
TEST_F(Redock, ASnapAndTheSettingsWindowLandOnTheSameRectangle) {
  const struct {
    const char* name;
    DockPosition edge;
    bool expanded;
    ui::Rectangle expected;
  } cases[] = {
      {"top, collapsed: the strip of four cards, centred", DockPosition::Top, false, {448, 0, 1024, 200}},
      {"top, expanded: the full-width panel", DockPosition::Top, true, {0, 0, 1920, 200}},
      {"right", DockPosition::Right, false, {1720, 0, 200, 1080}},
      {"left, from the right", DockPosition::Left, false, {0, 0, 200, 1080}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string start = c.edge == DockPosition::Left ? "right" : "left";
    ShelfState chosen = docked(start, 4);
    ShelfState snapped = docked(start, 4);
    for (ShelfState* s : {&chosen, &snapped}) {
      s->expanded = c.expanded;
      s->expanded_group = s->groups[0].id;
    }
    const ui::Rectangle by_settings = jumped_to(ask(chosen, {.dock = c.edge}));
    take_up_snap(snapped, PendingSnap{c.edge, testing::kFullHd, Rect{0, 0, 1, 1}}, now());
    EXPECT_TRUE(same(by_settings, c.expected)) << by_settings.x << "," << by_settings.width;
    EXPECT_TRUE(same(glides_to(snapped), c.expected));
    EXPECT_TRUE(same(resting_rect(chosen), c.expected));
    EXPECT_EQ(chosen.dock, c.edge);
    EXPECT_EQ(snapped.dock, c.edge);
    EXPECT_EQ(chosen.config.dock_position, snapped.config.dock_position);
  }
}

TEST_F(Redock, ANewEdgeJumpsThereAndTellsTheWorker) {
  const struct {
    DockPosition edge;
    bool icon_only;
    ui::Rectangle rect;
    const char* config_text;
  } cases[] = {
      {DockPosition::Top, false, {860, 0, 200, 200}, "top"},  // no groups: the narrowest strip
      {DockPosition::Right, false, {1720, 0, 200, 1080}, "right"},
      {DockPosition::Right, true, {1870, 0, 50, 1080}, "right"},
      {DockPosition::Left, false, {0, 0, 200, 1080}, "left"},
  };
  for (const auto& c : cases) {
    ShelfState state = docked("right", 0, c.icon_only);
    const ShelfTask task = ask(state, {.dock = c.edge});
    EXPECT_TRUE(same(jumped_to(task), c.rect)) << c.config_text;
    EXPECT_EQ(ui::effects_of<StoreDock>(task), std::vector<StoreDock>{{c.edge}});
    EXPECT_EQ(state.config.dock_position, c.config_text);
    EXPECT_FALSE(state.anim_x.running());
  }
  ShelfState beside = make_state({}, Rect{1920, 100, 1280, 1024});
  EXPECT_TRUE(same(jumped_to(ask(beside, {.dock = DockPosition::Right})), {3000, 100, 200, 1024}));
}

TEST_F(Redock, AMonitorChoiceIsResolvedAgainstTheEdge) {
  // As the settings window's opening read them: numbered by position.
  const std::vector<MonitorInfo> sorted{{0, 0, 0, 1920, 1080}, {1, 1920, 0, 1280, 1024}};
  const struct {
    MonitorChoice choice;
    std::string dock;
    Rect monitor;
    ui::Rectangle rect;
  } cases[] = {
      {{MonitorSetting::numbered(1), false, sorted}, "left", {1920, 0, 1280, 1024}, {1920, 0, 200, 1024}},
      {{MonitorSetting::numbered(0), false, sorted}, "right", {0, 0, 1920, 1080}, {1720, 0, 200, 1080}},
      // Past the end: the last monitor.
      {{MonitorSetting::numbered(7), false, sorted}, "left", {1920, 0, 1280, 1024}, {1920, 0, 200, 1024}},
      // Spanning works only at the top; elsewhere it docks to monitor 0.
      {{MonitorSetting::numbered(0), true, sorted}, "top", {0, 0, 3200, 1080}, {1500, 0, 200, 200}},
      {{MonitorSetting::numbered(0), true, sorted}, "left", {0, 0, 1920, 1080}, {0, 0, 200, 1080}},
      // No list: the shelf's own monitor is the only one.
      {{MonitorSetting::numbered(1), false, {}}, "left", {0, 0, 1920, 1080}, {0, 0, 200, 1080}},
      {{MonitorSetting::primary(), false, {}}, "left", {0, 0, 1920, 1080}, {0, 0, 200, 1080}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(monitor_form_text(c.choice.monitor) + " " + c.dock);
    ShelfState state = docked(c.dock);
    const ShelfTask task = ask(state, {.monitor = c.choice});
    EXPECT_EQ(state.monitor, c.monitor);
    EXPECT_EQ(state.monitor_height, static_cast<float>(c.monitor.height));
    EXPECT_EQ(state.config.span_monitors, c.choice.span);
    EXPECT_EQ(ui::effects_of<StoreMonitor>(task), std::vector<StoreMonitor>{{c.monitor}});
    EXPECT_TRUE(same(jumped_to(task), c.rect));
    testing::carry_out(task);
    EXPECT_EQ(shared_->monitor.load(), c.monitor);
  }
}

// A laptop, the primary monitor, to the right of an external one: "Primary
// monitor" docks on the laptop, "Monitor 0" on the external one, and the
// choice is what Save writes.
TEST_F(Redock, ThePrimaryChoiceDocksOnThePrimaryMonitorWhereverItIs) {
  const std::vector<MonitorInfo> sorted{{0, -1280, 0, 1280, 1024}, {1, 0, 0, 1920, 1080, kBaseDpi, true}};
  const struct {
    MonitorSetting choice;
    Rect monitor;
    bool follows_primary;
  } cases[] = {
      {MonitorSetting::numbered(0), {-1280, 0, 1280, 1024}, false},
      {MonitorSetting::primary(), {0, 0, 1920, 1080}, true},
      {MonitorSetting::numbered(1), {0, 0, 1920, 1080}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(monitor_form_text(c.choice));
    ShelfState state = docked("left");
    state.monitors = sorted;
    const ShelfTask task = ask(state, {.monitor = MonitorChoice{c.choice, false, sorted}});
    EXPECT_EQ(state.monitor, c.monitor);
    EXPECT_EQ(state.config.monitor, c.choice);
    EXPECT_EQ(state.follows_primary, c.follows_primary);
    EXPECT_TRUE(same(jumped_to(task), {static_cast<float>(c.monitor.x), 0, 200, static_cast<float>(c.monitor.height)}));
  }
}

// On the primary monitor, the shelf goes where the primary goes when the
// displays change; a snap onto another monitor makes that one its own.
TEST_F(Redock, AShelfOnThePrimaryFollowsItThroughDisplayChanges) {
  const MonitorInfo external{0, -1280, 0, 1280, 1024};
  const MonitorInfo laptop{1, 0, 0, 1920, 1080, kBaseDpi, true};
  const MonitorInfo laptop_alone{0, 0, 0, 1920, 1080, kBaseDpi, true};
  // The external monitor made the primary: it is at the origin now, the laptop to its right.
  const MonitorInfo external_primary{0, 0, 0, 1280, 1024, kBaseDpi, true};
  const MonitorInfo laptop_right{1, 1280, 0, 1920, 1080};
  const struct {
    const char* name;
    std::vector<MonitorInfo> after;
    ui::Rectangle expected;
    std::uint32_t index;
  } cases[] = {
      {"the external monitor unplugged: the laptop is monitor 0", {laptop_alone}, {0, 0, 200, 1080}, 0},
      {"the external monitor made the primary", {external_primary, laptop_right}, {0, 0, 200, 1024}, 0},
      {"nothing marked primary: monitor 0", {external, {1, 0, 0, 1920, 1080}}, {-1280, 0, 200, 1024}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShelfState state = docked("left");
    ASSERT_TRUE(state.follows_primary) << "the default configuration";
    state.monitors = {external, laptop};
    state.monitor_index = 1;
    const ShelfTask task = update(state, MonitorsRead{c.after});
    EXPECT_TRUE(same(jumped_to(task), c.expected));
    EXPECT_EQ(state.monitor_index, c.index);
    EXPECT_TRUE(state.follows_primary);
  }

  ShelfState state = docked("left");
  state.monitors = {external, laptop};
  state.monitor_index = 1;
  take_up_snap(state, PendingSnap{DockPosition::Left, laptop.rect(), Rect{0, 0, 1, 1}}, now());
  EXPECT_TRUE(state.follows_primary) << "dropped on the primary it follows";
  take_up_snap(state, PendingSnap{DockPosition::Left, external.rect(), Rect{0, 0, 1, 1}}, now());
  EXPECT_FALSE(state.follows_primary);
  EXPECT_EQ(state.monitor_index, 0u);
  const ShelfTask task = update(state, MonitorsRead{{external, laptop}});
  EXPECT_TRUE(same(jumped_to(task), {-1280, 0, 200, 1024})) << "monitor 0, not the primary";
}

TEST_F(Redock, AutoHideMovesStraightToTheHiddenOrShownPlace) {
  ShelfState state = docked("left");
  ShelfTask task = ask(state, {.auto_hide = true});
  EXPECT_TRUE(state.config.auto_hide);
  EXPECT_FALSE(state.revealed);
  EXPECT_EQ(moves(task), std::vector<ui::Point>({{-200, 0}}));
  EXPECT_EQ(ui::effects_of<StoreAutoHide>(task), std::vector<StoreAutoHide>{{true}});
  testing::carry_out(task);
  EXPECT_TRUE(shared_->auto_hide.load());

  task = ask(state, {.auto_hide = false});
  EXPECT_TRUE(state.revealed);
  EXPECT_EQ(moves(task), std::vector<ui::Point>({{0, 0}}));
  EXPECT_EQ(ui::effects_of<StoreAutoHide>(task), std::vector<StoreAutoHide>{{false}});
}

TEST_F(Redock, IconOnlyGlidesFromWhereTheShelfRestsAndTellsTheWorkerAndTheDrag) {
  const auto ms200 = std::chrono::milliseconds(200);
  ShelfState side = docked("left");
  side.config.animation_speed = 0.5f;
  const ShelfTask task = ask(side, {.icon_only = true});
  EXPECT_TRUE(resizes(task).empty() && moves(task).empty()) << "the tick steps the glide";
  EXPECT_EQ(side.anim_width, ShelfAnimation::run(now(), std::chrono::milliseconds(400), 200, 50, kEaseSnap));
  EXPECT_TRUE(same(glides_to(side), {0, 0, 50, 1080}));
  EXPECT_EQ(ui::effects_of<StoreIconOnly>(task), std::vector<StoreIconOnly>{{true}});
  EXPECT_EQ(ui::effects_of<SetDragIconOnly>(task), std::vector<SetDragIconOnly>{{true}});
  testing::carry_out(task);
  EXPECT_TRUE(shared_->icon_only.load());
  EXPECT_TRUE(drag_->icon_only());

  // At the top, from where three full cards sit centred to where three icons
  // sit centred, and back: the strip follows the cards both ways.
  ShelfState top = docked("top", 3);
  ask(top, {.icon_only = true});
  const auto started = [&](const ShelfAnimation& a) { return a.start == now() && a.duration == ms200; };
  EXPECT_TRUE(started(top.anim_x) && started(top.anim_y) && started(top.anim_width) && started(top.anim_height));
  const ui::Rectangle from{top.anim_x.from, top.anim_y.from, top.anim_width.from, top.anim_height.from};
  EXPECT_TRUE(same(from, {570, 0, 780, 200}));
  EXPECT_TRUE(same(glides_to(top), {883.5f, 0, 153, 50}));
  ask(top, {.icon_only = false});
  EXPECT_TRUE(same(glides_to(top), {570, 0, 780, 200}));
}

TEST_F(Redock, AWidthPreviewResizesTheBarAndKeepsTheConfiguredWidth) {
  const struct {
    std::string dock;
    ui::Size size;
  } cases[] = {{"left", {250, 1080}}, {"top", {1920, 250}}, {"right", {250, 1080}}};
  for (const auto& c : cases) {
    ShelfState state = docked(c.dock);
    const ShelfTask task = update(state, PreviewWidth{250});
    EXPECT_EQ(resizes(task), std::vector<ui::Size>{c.size}) << c.dock;
    EXPECT_TRUE(moves(task).empty()) << "a preview never moves the shelf";
    EXPECT_EQ(state.config.shelf_width, 200u);
  }
}

// The scales the window was told to take, in order.
std::vector<float> rescales(const ShelfTask& task) {
  std::vector<float> out;
  for (const auto& action : task.actions()) {
    if (const auto* r = std::get_if<ui::RescaleWindow>(&action)) out.push_back(r->scale);
  }
  return out;
}

// After a change of the displays the shelf takes up the monitors read again
// and re-docks on its own monitor, or on monitor 0 while that one is gone.
TEST_F(Redock, TheShelfFollowsTheDisplays) {
  const MonitorInfo primary{0, 0, 0, 1920, 1080};
  const MonitorInfo second{1, 1920, 0, 2560, 1440};
  const struct {
    const char* name;
    std::uint32_t on;  // the monitor the shelf belongs on
    std::vector<MonitorInfo> before;
    std::vector<MonitorInfo> after;
    ui::Rectangle expected;
    std::vector<float> rescaled;
  } cases[] = {
      {"a resolution change", 0, {primary}, {{0, 0, 0, 1280, 1024}}, {0, 0, 200, 1024}, {}},
      {"its monitor removed: monitor 0", 1, {primary, second}, {primary}, {0, 0, 200, 1080}, {}},
      {"that monitor back", 1, {primary}, {primary, second}, {1920, 0, 200, 1440}, {}},
      {"a second monitor added", 0, {primary}, {primary, second}, {0, 0, 200, 1080}, {}},
      {"its monitor now at 150 %", 0, {primary}, {{0, 0, 0, 1920, 1080, 144}}, {0, 0, 300, 1080}, {1.5f}},
      {"back on monitor 0 from one at 200 %",
       1,
       {primary, {1, 1920, 0, 3840, 2160, 192}},
       {primary},
       {0, 0, 200, 1080},
       {1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShelfState state = docked("left");
    const MonitorInfo& was = c.before.at(std::min<std::size_t>(c.on, c.before.size() - 1));
    state.monitors = c.before;
    state.monitor = was.rect();
    state.scale = was.scale();
    state.monitor_index = c.on;
    state.follows_primary = false;  // a numbered monitor

    const ShelfTask task = update(state, MonitorsRead{c.after});
    EXPECT_TRUE(same(jumped_to(task), c.expected));
    EXPECT_EQ(rescales(task), c.rescaled);
    EXPECT_EQ(state.monitor_index, c.on) << "the shelf still belongs on its own monitor";
    EXPECT_EQ(state.monitor_count, c.after.size());
    const auto stored = ui::effects_of<StoreMonitor>(task);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].rect, (Rect{static_cast<std::int32_t>(c.expected.x), 0, state.monitor.width,
                                    static_cast<std::int32_t>(c.expected.height)}));
    EXPECT_EQ(stored[0].dpi, static_cast<std::uint32_t>(state.scale * 96));
  }
}

TEST_F(Redock, NoReadableMonitorLeavesTheShelfWhereItIs) {
  ShelfState state = docked("left");
  EXPECT_TRUE(update(state, MonitorsRead{}).empty());
  EXPECT_EQ(state.monitor, testing::kFullHd);
}

// The system's changes as the shelf hears them: the displays and its own
// scale ask for the monitors; a compositor restart goes to the worker.
TEST_F(Redock, SystemChangesAskForTheMonitorsOrTheWorker) {
  ShelfState state = docked("left");
  const auto displays = update(state, SystemChanged{{ui::SystemChange::Kind::Displays}});
  EXPECT_EQ(ui::effects_of<ReadMonitors>(displays).size(), 1u);
  const auto own = update(state, SystemChanged{{ui::SystemChange::Kind::Scale, shelf_window_, 1.5f}});
  EXPECT_EQ(ui::effects_of<ReadMonitors>(own).size(), 1u);
  const auto other = update(state, SystemChanged{{ui::SystemChange::Kind::Scale, ui::WindowId::unique(), 1.5f}});
  EXPECT_TRUE(other.empty()) << "another window's scale is not the shelf's business";
  const auto restarted = update(state, SystemChanged{{ui::SystemChange::Kind::Composition}});
  EXPECT_EQ(ui::effects_of<SendToWorker>(restarted), std::vector<SendToWorker>{{RegisterThumbnailsAgain{}}});
}

}  // namespace
}  // namespace tessaron::shelf

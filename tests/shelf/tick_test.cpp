// The 250 ms tick and the worker's messages: the tick's read of the drag
// module, then the animations, the slots' measurement, the expansion pulse and
// a finished snap; the inbox's messages as they arrive.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/log.h"
#include "float_compare.h"
#include "shelf/effects.h"
#include "shelf/update.h"
#include "shelf_fixture.h"

namespace tessaron::shelf {
namespace {

using namespace std::chrono_literals;
using testing::moves;
using testing::queried_ids;
using testing::resizes;
using testing::same;
using testing::shelf_lines;

class ShelfTick : public testing::ShelfFixture {
 protected:
  ShelfState with_groups(AppConfig config, std::size_t count) {
    ShelfState state = make_state(std::move(config));
    state.groups = testing::test_groups(count);
    return state;
  }
  static AppConfig docked(std::string edge, bool icon_only = false) {
    AppConfig config;
    config.dock_position = std::move(edge);
    config.icon_only_mode = icon_only;
    return config;
  }
};

TEST_F(ShelfTick, ATickOnlyAsksForItsRead) {
  ShelfState state = with_groups({}, 2);
  const ShelfTask idle = update(state, tick());
  EXPECT_EQ(ui::effects_of<ReadTickInputs>(idle), std::vector<ReadTickInputs>{{}});
  EXPECT_EQ(idle.actions().size(), 1u);
  // Nothing found: the tick only measures, one query per card.
  EXPECT_EQ(queried_ids(update(state, TickInputs{std::nullopt, now()})).size(), 2u);
}

TEST_F(ShelfTick, WorkerMessagesAreHandledInOrderThenTheSlotsMeasured) {
  ShelfState state = make_state(docked("top"));
  const ShelfTask task =
      update(state, InboxArrived{{UpdateGroups{testing::test_groups(2)}, ToggleVisibility{}}, now()});
  EXPECT_EQ(state.groups.size(), 2u);
  EXPECT_FALSE(state.visible);
  // The strip's resize and move, the toggle's move, then one query per card,
  // so the new cards' slots reach the worker without waiting for a tick; the
  // window hides after all of them.
  EXPECT_EQ(resizes(task).size(), 1u);
  EXPECT_EQ(moves(task).size(), 2u);
  EXPECT_EQ(queried_ids(task).size(), 2u);
  const auto& actions = task.actions();
  const auto last_query = std::find_if(actions.rbegin(), actions.rend(), [](const ui::Action& a) {
    return std::holds_alternative<ui::QueryWidgetBounds>(a);
  });
  const auto last_move = std::find_if(actions.rbegin(), actions.rend(),
                                      [](const ui::Action& a) { return std::holds_alternative<ui::MoveWindow>(a); });
  EXPECT_LT(last_query - actions.rbegin(), last_move - actions.rbegin()) << "the queries come after the moves";
  EXPECT_TRUE(std::holds_alternative<ui::SetWindowShown>(actions.back()));
}

// A switch the shelf did not start is logged as the groups that show it are
// taken up, so its frame can be timed; the shelf's own click is not.
TEST_F(ShelfTick, ANewActiveGroupFromTheWorkerIsLogged) {
  ShelfState state = make_state();
  auto groups = testing::test_groups(2);
  groups[0].is_active = true;
  deliver(state, UpdateGroups{groups});
  log::Capture capture;
  deliver(state, UpdateGroups{groups});
  EXPECT_TRUE(shelf_lines(capture.messages(), "[active]").empty());
  groups[0].is_active = false;
  groups[1].is_active = true;
  deliver(state, UpdateGroups{groups});
  EXPECT_EQ(shelf_lines(capture.messages(), "[active]"),
            std::vector<std::string>{"[active] Drawing 02000000 as the active group"});
  update(state, GroupClicked{groups[0].id, now()});
  groups[0].is_active = true;
  groups[1].is_active = false;
  deliver(state, UpdateGroups{groups});
  EXPECT_EQ(shelf_lines(capture.messages(), "[active]").size(), 1u);
}

TEST_F(ShelfTick, ExpansionPulseIsLoggedForThreeSeconds) {
  ShelfState state = with_groups({}, 2);
  testing::settle(state, GroupClicked{state.groups[1].id, now()});
  // Two slots measured and stored for the worker.
  update(state, SlotBoundsMeasured{"a", ui::Rectangle{0, 0, 10, 10}});
  update(state, SlotBoundsMeasured{"b", ui::Rectangle{0, 20, 10, 10}});
  advance(250ms);
  log::Capture capture;
  testing::settle(state, tick());
  advance(2749ms);
  testing::settle(state, tick());
  advance(1ms);
  testing::settle(state, tick());
  EXPECT_EQ(shelf_lines(capture.messages(), "[tick]"),
            (std::vector<std::string>{
                "[tick] expand_pulse age=250ms, bounds_count=2, expanded=Some(\"02000000\")",
                "[tick] expand_pulse age=2999ms, bounds_count=2, expanded=Some(\"02000000\")",
            }));
}

// --- Snaps --------------------------------------------------------------------------

TEST_F(ShelfTick, ASnapDocksToItsEdgeAndMonitorAndAnimatesFromTheDockedGeometry) {
  struct Span {
    float from;
    float to;
  };
  struct Case {
    const char* name;
    AppConfig config;
    std::size_t groups;
    PendingSnap snap;
    const char* edge;   // as config.toml writes it
    const char* shown;  // as the log line names it
    std::chrono::milliseconds duration;
    Span x, y, width, height;
  };
  AppConfig slow = docked("right");
  slow.animation_speed = 0;  // counts as 0.1: 3000 ms
  const Rect second{1920, 0, 2560, 1440};
  const std::vector<Case> cases = {
      {"right, on a second monitor",
       {},
       2,
       {DockPosition::Right, second, Rect{4280, 0, 200, 1440}},
       "right",
       "Right",
       300ms,
       {4280, 4280},
       {0, 0},
       {200, 200},
       {1440, 1440}},
      // Start values come from the new state: the shown position on the left edge.
      {"from one side to the other",
       slow,
       1,
       {DockPosition::Left, testing::kFullHd, Rect{0, 0, 200, 1080}},
       "left",
       "Left",
       3000ms,
       {0, 0},
       {0, 0},
       {200, 200},
       {1080, 1080}},
      // From the full-width panel to the centred strip of three icon-only cards.
      {"to the top",
       docked("left", true),
       3,
       {DockPosition::Top, testing::kFullHd, Rect{0, 0, 1920, 50}},
       "top",
       "Top",
       300ms,
       {883.5f, 883.5f},
       {0, 0},
       {1920, 153},
       {50, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShelfState state = with_groups(c.config, c.groups);
    log::Capture capture;
    const ShelfTask task = update(state, TickInputs{c.snap, now()});
    EXPECT_EQ(state.dock, c.snap.dock);
    EXPECT_EQ(state.config.dock_position, c.edge);
    EXPECT_EQ(state.monitor, c.snap.monitor);
    EXPECT_EQ(state.monitor_height, static_cast<float>(c.snap.monitor.height));
    EXPECT_EQ(ui::effects_of<StoreDock>(task), std::vector<StoreDock>{{c.snap.dock}});
    EXPECT_EQ(ui::effects_of<StoreMonitor>(task), std::vector<StoreMonitor>{{c.snap.monitor}});
    // The animations start now and are stepped from the next tick on.
    EXPECT_TRUE(moves(task).empty());
    EXPECT_EQ(state.anim_x, ShelfAnimation::run(now(), c.duration, c.x.from, c.x.to, kEaseSnap));
    EXPECT_EQ(state.anim_y, ShelfAnimation::run(now(), c.duration, c.y.from, c.y.to, kEaseSnap));
    EXPECT_EQ(state.anim_width, ShelfAnimation::run(now(), c.duration, c.width.from, c.width.to, kEaseSnap));
    EXPECT_EQ(state.anim_height, ShelfAnimation::run(now(), c.duration, c.height.from, c.height.to, kEaseSnap));
    const Rect& m = c.snap.monitor;
    EXPECT_EQ(
        shelf_lines(capture.messages(), "[s"),
        (std::vector<std::string>{"[snap] Monitor updated to (" + std::to_string(m.x) + "," + std::to_string(m.y) +
                                      "," + std::to_string(m.width) + "," + std::to_string(m.height) + ")",
                                  std::string("[shelf] Dock position updated to ") + c.shown + " via snap"}));
  }
}

TEST_F(ShelfTick, ASnapLandsInItsRectangleOnTheFirstTickAfterItsDuration) {
  ShelfState state = with_groups({}, 2);
  update(state, TickInputs{PendingSnap{DockPosition::Right, {1920, 0, 2560, 1440}, Rect{4280, 0, 200, 1440}}, now()});
  advance(300ms);
  const ShelfTask landed = update(state, TickInputs{std::nullopt, now()});
  EXPECT_TRUE(same(moves(landed).at(0), {4280, 0}));
  EXPECT_TRUE(same(resizes(landed).at(0), {200, 1440}));
  EXPECT_FALSE(state.anim_width.running());
}

TEST_F(ShelfTick, TheReadTakesTheLatestSnapOnceAndWithoutTheDragModuleNone) {
  ShelfState state = with_groups({}, 2);
  drag_->record_snap({DockPosition::Top, testing::kFullHd, Rect{0, 0, 1920, 200}});
  drag_->record_snap({DockPosition::Right, testing::kFullHd, Rect{1720, 0, 200, 1080}});
  log::Capture capture;
  testing::settle(state, tick());
  EXPECT_EQ(state.dock, DockPosition::Right);
  EXPECT_EQ(shared_->dock.load(), DockPosition::Right);
  EXPECT_EQ(shared_->monitor.load(), testing::kFullHd);
  EXPECT_EQ(shelf_lines(capture.messages(), "[shelf] Dock"),
            std::vector<std::string>{"[shelf] Dock position updated to Right via snap"});
  EXPECT_EQ(drag_->take_pending_snap(), std::nullopt);  // taken

  state.services.drag = nullptr;
  drag_->record_snap({DockPosition::Left, testing::kFullHd, Rect{0, 0, 200, 1080}});
  testing::settle(state, tick());
  EXPECT_EQ(state.dock, DockPosition::Right);
  EXPECT_EQ(shared_->dock.load(), DockPosition::Right);
  EXPECT_TRUE(drag_->take_pending_snap().has_value());  // left for no one
}

}  // namespace
}  // namespace tessaron::shelf

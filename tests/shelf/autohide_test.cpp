/*
 * Drives the auto-hide slides through the shelf's state, with the fixture's clock moved by hand. A
 * peek or hide, called directly or delivered as an inbox message, flips revealed and sets anim_x
 * and anim_y; ticks then turn those animations into window moves until they are retired at their
 * target. Tests read the outcome from the state, from the effects in the returned task and from
 * the captured log lines. Toggle Shelf and ShowShelf requests act on the same state, so the later
 * tests check how they combine with peeks and hides.
 */
#include "shelf/autohide.h"

#include <gtest/gtest.h>

#include "core/log.h"
#include "float_compare.h"
#include "shelf/effects.h"
#include "shelf/redock.h"
#include "shelf/update.h"
#include "shelf_fixture.h"

namespace tessaron::shelf {
namespace {

using namespace std::chrono_literals;
using testing::moves;
using testing::same;
using testing::shelf_lines;

class AutoHide : public testing::ShelfFixture {
 protected:
  // A left-docked shelf with auto-hide on, slid out as it opens.
  ShelfState hidden_left(float speed = 1.0f) {
    AppConfig config;
    config.auto_hide = true;
    config.animation_speed = speed;
    return make_state(config);
  }
};

TEST_F(AutoHide, PeekSlidesInFromTheHiddenPositionAndRaisesTheWindow) {
  ShelfState state = hidden_left();
  ASSERT_FALSE(state.revealed);
  log::Capture capture;
  const ShelfTask task = start_peek(state, now());
  EXPECT_TRUE(state.revealed);
  // Shown rests at x 0 and hidden at -200, so the slide runs inwards; y is animated too, from 0 to
  // 0, and the width is left alone.
  EXPECT_EQ(state.anim_x, ShelfAnimation::run(now(), 250ms, -200, 0, kEasePeek));
  EXPECT_EQ(state.anim_y, ShelfAnimation::run(now(), 250ms, 0, 0, kEasePeek));
  EXPECT_FALSE(state.anim_width.running());
  ASSERT_EQ(task.actions().size(), 1u);
  const auto* level = std::get_if<ui::ChangeLevel>(&task.actions()[0]);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->id, state.shelf_window);
  EXPECT_EQ(level->level, ui::WindowLevel::AlwaysOnTop);
  EXPECT_EQ(shelf_lines(capture.messages(), "[autohide]"),
            std::vector<std::string>{"[autohide] PEEK: (-200,0)→(0,0) dur=250ms"});
}

TEST_F(AutoHide, PeekRevealsEvenWithAutoHideOff) {
  ShelfState state = make_state();
  // Without auto-hide the shelf starts out revealed and a peek would be refused, so it is hidden
  // by hand.
  state.revealed = false;
  EXPECT_FALSE(start_peek(state, now()).empty());
  EXPECT_TRUE(state.revealed);
}

TEST_F(AutoHide, SlidesRefuseWhenRevealedWouldNotChange) {
  log::Capture capture;
  ShelfState shown = make_state();  // auto-hide off: revealed
  EXPECT_TRUE(start_peek(shown, now()).empty());
  start_hide(shown, now());  // auto-hide off: a revealed shelf stays
  EXPECT_TRUE(shown.revealed);
  ShelfState hidden = hidden_left();
  start_hide(hidden, now());
  EXPECT_FALSE(hidden.revealed);
  for (const ShelfState* s : {&shown, &hidden}) {
    EXPECT_FALSE(s->anim_x.running());
    EXPECT_FALSE(s->anim_y.running());
  }
  EXPECT_TRUE(shelf_lines(capture.messages(), "[autohide]").empty());
}

TEST_F(AutoHide, HideSlidesOutWithoutATask) {
  ShelfState state = hidden_left(2.0f);
  // Hidden already, the shelf would refuse the hide; at speed 2 the 200 ms base becomes 100 ms.
  state.revealed = true;
  log::Capture capture;
  start_hide(state, now());
  EXPECT_FALSE(state.revealed);
  EXPECT_EQ(state.anim_x, ShelfAnimation::run(now(), 100ms, 0, -200, kEaseHide));
  EXPECT_EQ(shelf_lines(capture.messages(), "[autohide]"),
            std::vector<std::string>{"[autohide] HIDE: (0,0)→(-200,0) dur=100ms"});
}

TEST_F(AutoHide, APeekDuringAHideStartsWhereTheHideHasGot) {
  ShelfState state = hidden_left();
  state.revealed = true;
  start_hide(state, now());
  advance(80ms);  // progress 0.4: the hide's dip puts the shelf at +16
  log::Capture capture;
  start_peek(state, now());
  EXPECT_NEAR(state.anim_x.from, 16, 1e-3);
  EXPECT_EQ(state.anim_x.to, 0);
  // The peek has its own start and full 250 ms, though only 16 of the 200 pixels are left to
  // cover.
  EXPECT_EQ(state.anim_x.start, now());
  EXPECT_EQ(shelf_lines(capture.messages(), "[autohide]"),
            std::vector<std::string>{"[autohide] PEEK: (16,0)→(0,0) dur=250ms"});
}

TEST_F(AutoHide, RightDockSlidesBeyondTheEdge) {
  AppConfig config;
  config.auto_hide = true;
  config.dock_position = "right";
  ShelfState state = make_state(config);
  start_peek(state, now());
  // Docked right, hidden lies at a larger x than shown, so the peek moves left, by 400 pixels
  // here.
  EXPECT_EQ(state.anim_x.from, 2120);
  EXPECT_EQ(state.anim_x.to, 1720);
}

TEST_F(AutoHide, TicksStepTheSlideAndRetireItAtItsTarget) {
  ShelfState state = hidden_left(0.5f);  // a 500 ms peek
  log::Capture capture;
  ShelfTask first = deliver(state, Peek{});
  // The peek's own task and the first tick's are joined, so the count below shows that the window
  // is raised once over both.
  first.append(testing::settle(state, tick()));
  EXPECT_EQ(testing::count_of<ui::ChangeLevel>(first), 1u);
  // The slide started on this tick: its first step is at its start value.
  ASSERT_EQ(testing::moves(first).size(), 1u);
  EXPECT_TRUE(same(testing::moves(first)[0], {-200, 0}));

  advance(250ms);
  const auto halfway = testing::moves(testing::settle(state, tick()));
  ASSERT_EQ(halfway.size(), 1u);
  // 250 of 500 ms is progress 0.5, where the peek curve gives 0.55: -200 + 110 = -90, the value in
  // the log below.
  EXPECT_NEAR(halfway[0].x, -200 + 200 * ease(kEasePeek, 0.5f), 1e-3);

  advance(250ms);
  // The tick that reaches the end must both move the window onto the target and drop the
  // animation; dropping it without the move would leave the shelf at its last step.
  const auto last = testing::moves(testing::settle(state, tick()));
  ASSERT_EQ(last.size(), 1u);
  EXPECT_TRUE(same(last[0], {0, 0}));
  EXPECT_FALSE(state.anim_x.running());

  advance(250ms);
  // With the animation gone a tick moves nothing, which is why the log holds three lines for four
  // ticks.
  EXPECT_TRUE(testing::moves(testing::settle(state, tick())).empty());
  EXPECT_EQ(shelf_lines(capture.messages(), "[move]"),
            (std::vector<std::string>{"[move] Anim tick → (-200,0) auto_hide=true visible=true",
                                      "[move] Anim tick → (-90,0) auto_hide=true visible=true",
                                      "[move] Anim tick → (0,0) auto_hide=true visible=true"}));
}

// A slide is placed by the instants its messages carry and nothing else: the
// peek's arrival starts it, each tick's instant says how far it has got. The
// same gaps give the same moves whenever they happen.
TEST_F(AutoHide, ASlideFollowsTheInstantsOfItsMessagesAlone) {
  const MonotonicInstant starts[] = {MonotonicInstant{} + 1s, MonotonicInstant{} + std::chrono::hours(900)};
  // At speed 1 the peek lasts 250 ms, so 125 ms is progress 0.5 and 200 ms is 0.8; the first step
  // expects a move even at progress 0.
  const struct {
    std::chrono::milliseconds after;  // since the peek arrived
    float x;
  } steps[] = {
      {0ms, -200},
      {125ms, -200 + 200 * ease(kEasePeek, 0.5f)},
      {200ms, -200 + 200 * ease(kEasePeek, 0.8f)},
      {250ms, 0},
  };
  for (const MonotonicInstant start : starts) {
    ShelfState state = hidden_left();
    // The start travels in the message, and the fixture's clock is not advanced in this test.
    update(state, InboxArrived{{Peek{}}, start});
    for (const auto& step : steps) {
      const auto moved = moves(testing::settle(state, Tick{start + step.after}));
      ASSERT_EQ(moved.size(), 1u) << step.after.count() << " ms";
      EXPECT_NEAR(moved[0].x, step.x, 1e-3) << step.after.count() << " ms";
    }
    EXPECT_FALSE(state.anim_x.running()) << "retired at its target";
    EXPECT_TRUE(moves(testing::settle(state, Tick{start + 500ms})).empty());
  }
}

TEST_F(AutoHide, OnlyTheLastSignalOfADeliveryCounts) {
  ShelfState state = hidden_left();
  log::Capture capture;
  const ShelfTask task = update(state, InboxArrived{{Peek{}, Peek{}, Hide{}}, now()});
  // The hide is refused (the shelf is out already) and the peeks never run.
  EXPECT_FALSE(state.revealed);
  EXPECT_EQ(testing::count_of<ui::ChangeLevel>(task), 0u);
  EXPECT_TRUE(shelf_lines(capture.messages(), "[autohide]").empty());

  // The same kinds of signal in the other order: now the peek is last, and it runs.
  update(state, InboxArrived{{Hide{}, Peek{}}, now()});
  EXPECT_TRUE(state.revealed);
}

// --- Toggle Shelf and another start's request under auto-hide ---------------------

TEST_F(AutoHide, ToggleShelfPutsTheShelfAwayPastTheCursorsPeeksUntilToggledBack) {
  ShelfState state = hidden_left();
  deliver(state, Peek{});
  advance(100ms);  // halfway in
  const ShelfTask away = deliver(state, ToggleVisibility{});
  EXPECT_FALSE(state.visible);
  EXPECT_FALSE(state.revealed);
  ASSERT_EQ(moves(away).size(), 1u);
  EXPECT_TRUE(same(moves(away)[0], {-200, 0})) << "out at once, the peek's slide stopped";
  EXPECT_EQ(ui::effects_of<StoreShelfShown>(away), std::vector<StoreShelfShown>{{false}}) << "the tray's mark";

  log::Capture capture;
  // While visible is false both kinds of signal are refused; the 300 ms after each would outlast a
  // 250 ms peek.
  for (const InboxMessage& signal : {InboxMessage(Peek{}), InboxMessage(Peek{}), InboxMessage(Hide{})}) {
    const ShelfTask task = deliver(state, signal);
    advance(300ms);
    EXPECT_TRUE(moves(task).empty());
    EXPECT_EQ(testing::count_of<ui::ChangeLevel>(task), 0u);
  }
  EXPECT_FALSE(state.revealed);
  EXPECT_TRUE(shelf_lines(capture.messages(), "[autohide]").empty()) << "no peek at the edge";

  const ShelfTask back = deliver(state, ToggleVisibility{});
  EXPECT_TRUE(state.visible);
  EXPECT_TRUE(state.revealed) << "shown, not merely allowed to peek";
  ASSERT_EQ(moves(back).size(), 1u);
  EXPECT_TRUE(same(moves(back)[0], {0, 0}));
  EXPECT_EQ(ui::effects_of<StoreShelfShown>(back), std::vector<StoreShelfShown>{{true}});
  deliver(state, Hide{});
  EXPECT_FALSE(state.revealed) << "auto-hide goes on as before";
}

TEST_F(AutoHide, AnotherStartsRequestBringsTheShelfIntoViewWhereverItWas) {
  const struct {
    const char* where;
    std::vector<InboxMessage> before;  // what put the shelf out of view
    std::vector<InboxMessage> tick;    // what arrives with the request
  } cases[] = {
      {"slid out by auto-hide", {}, {ShowShelf{}}},
      {"slid out, the cursor's older Hide drained with the request", {}, {Hide{}, ShowShelf{}}},
      {"put away by Toggle Shelf", {ToggleVisibility{}}, {ShowShelf{}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    ShelfState state = hidden_left();
    for (const auto& message : c.before) deliver(state, message);
    // Each case must begin out of view, or the moves below would prove nothing.
    ASSERT_EQ(resting_rect(state).x, -200);
    // In the second case Hide and ShowShelf arrive in one delivery with the request last, and it
    // must win over the hide.
    ShelfTask task = update(state, InboxArrived{c.tick, now()});
    advance(500ms);
    // 500 ms outlasts a 250 ms peek, so the last move is the final place whether the shelf jumps
    // there or slides.
    task.append(testing::settle(state, tick()));
    ASSERT_FALSE(moves(task).empty());
    EXPECT_TRUE(same(moves(task).back(), {0, 0}));
    EXPECT_TRUE(state.visible && state.revealed) << "and it stays: a tick moves it no more";
    EXPECT_TRUE(moves(testing::settle(state, tick())).empty());
  }
}

}  // namespace
}  // namespace tessaron::shelf

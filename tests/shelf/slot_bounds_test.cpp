/*
 * Checks how the shelf measures where its group cards and window rows lie and hands the result to
 * the worker. query_bounds turns the state's groups into one bounds query per slot, each answer
 * comes back to update as SlotBoundsMeasured, and update returns effects that store the area and
 * tell the worker. Tests read the returned task as data; those that look at the shared map first
 * have the effects carried out through settle or carry_out, since the store is an effect. Log
 * output is part of what is fixed here, so several tests compare exact lines from a log::Capture.
 */
#include "shelf/slot_bounds.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "core/log.h"
#include "shelf/effects.h"
#include "shelf/log_text.h"
#include "shelf/update.h"
#include "shelf_fixture.h"

namespace tessaron::shelf {
namespace {

using testing::shelf_lines;

class SlotMeasurement : public testing::ShelfFixture {};

TEST_F(SlotMeasurement, QueriesEveryGroupCardInOrder) {
  ShelfState state = make_state();
  state.groups = testing::test_groups(3);
  const ShelfTask task = query_bounds(state);
  const std::vector<std::string> expected = {state.groups[0].id.text(), state.groups[1].id.text(),
                                             state.groups[2].id.text()};
  EXPECT_EQ(testing::queried_ids(task), expected);
  // One action for each card and nothing else in the task.
  EXPECT_EQ(task.actions().size(), 3u);
}

// The expanded group's own card key is absent: its three windows take its place, keyed by the
// group's text and a row number from zero, between the cards before and after it.
TEST_F(SlotMeasurement, TheExpandedGroupIsMeasuredByItsWindowRows) {
  ShelfState state = make_state();
  state.groups = {testing::test_group(1), testing::test_group(2, 3), testing::test_group(3)};
  state.expanded = true;
  state.expanded_group = state.groups[1].id;
  const std::string b = state.groups[1].id.text();
  EXPECT_EQ(
      testing::queried_ids(query_bounds(state)),
      (std::vector<std::string>{state.groups[0].id.text(), b + "-0", b + "-1", b + "-2", state.groups[2].id.text()}));
}

TEST_F(SlotMeasurement, NoGroupsNoQueries) {
  ShelfState state = make_state();
  EXPECT_TRUE(query_bounds(state).empty());
}

TEST_F(SlotMeasurement, AnswersComeBackAsMeasuredMessages) {
  ShelfState state = make_state();
  state.groups = testing::test_groups(1);
  const std::string key = state.groups[0].id.text();
  const ShelfTask task = query_bounds(state);
  const ui::Rectangle rect{1, 2, 3, 4};
  // The answer carries the key and the unrounded rectangle; turning it into whole pixels is left
  // to update. A slot without bounds still answers, with nullopt, so update learns of it too.
  EXPECT_EQ(testing::answer(task, key, rect), ShelfMessage(SlotBoundsMeasured{key, rect}));
  EXPECT_EQ(testing::answer(task, key, std::nullopt), ShelfMessage(SlotBoundsMeasured{key, std::nullopt}));
}

TEST_F(SlotMeasurement, QueryLogLineNamesKeysAndExpandedGroup) {
  ShelfState state = make_state();
  // One group of two windows, expanded, so a query asks for two rows and no card: the 2 IDs in the
  // log line.
  state.groups = testing::test_groups(1, 2);
  state.expanded = true;
  state.expanded_group = state.groups[0].id;
  log::Capture capture;
  // The state counts its own queries: the first 20 are logged, then every eighth.
  for (int i = 0; i < 25; ++i) query_bounds(state);
  EXPECT_EQ(state.bounds_queries, 25u);
  const auto lines = shelf_lines(capture.messages(), "[query_bounds] #");
  // Calls are numbered from zero: 0 to 19 give twenty lines and 24 gives the last, so lines[20] is
  // query #24. The assertion stops the test before a shorter list is indexed.
  ASSERT_EQ(lines.size(), 21u);
  const std::string k = state.groups[0].id.text();
  EXPECT_EQ(lines[0],
            "[query_bounds] #0 querying 2 IDs: [\"" + k + "-0\", \"" + k + "-1\"], expanded=Some(\"01000000\")");
  EXPECT_TRUE(lines[20].starts_with("[query_bounds] #24 ")) << lines[20];
}

TEST(QueryLog, FirstTwentyThenEveryEighth) {
  for (std::uint32_t n = 0; n < 20; ++n) EXPECT_TRUE(query_log_due(n)) << n;
  // From 20 on a number is due when it divides by eight, so 20 to 23 stay silent and 24 is the
  // next one logged.
  for (std::uint32_t n : {20u, 21u, 23u, 25u, 31u, 33u}) EXPECT_FALSE(query_log_due(n)) << n;
  for (std::uint32_t n : {24u, 32u, 40u, 4000u}) EXPECT_TRUE(query_log_due(n)) << n;
}

TEST_F(SlotMeasurement, MeasuredRectanglesAreTruncatedAndLoggedRounded) {
  ShelfState state = make_state();
  const std::string key = testing::test_id(7).text() + "-2";
  log::Capture capture;
  const ShelfTask task = update(state, SlotBoundsMeasured{key, ui::Rectangle{10.6f, 20.4f, 180.9f, 119.6f}});
  // Storing drops the fraction while the log rounds it: 10.6 is stored as 10 and logged as 11,
  // 180.9 as 180 and 181, 119.6 as 119 and 120.
  EXPECT_EQ(ui::effects_of<StoreSlotBounds>(task), (std::vector<StoreSlotBounds>{{key, Rect{10, 20, 180, 119}}}));
  // The store, word to the worker (no other answer is awaited), and word that
  // the view need not be built again for it.
  ASSERT_EQ(task.actions().size(), 3u);
  EXPECT_EQ(ui::effects_of<SendToWorker>(task), std::vector<SendToWorker>{{PlaceThumbnails{}}});
  EXPECT_TRUE(std::holds_alternative<ui::ViewUnchanged>(task.actions()[2]));
  // expanded_container follows from the row suffix "-2" in the key, since no group is expanded in
  // this state. The logged id leaves the suffix out.
  EXPECT_EQ(shelf_lines(capture.messages(), "[bounds]"),
            std::vector<std::string>{"[bounds] MEASURED id=07000000... rect=(11,20,181x120) expanded_container=true"});
  // A new measurement replaces the old one.
  EXPECT_EQ(ui::effects_of<StoreSlotBounds>(update(state, SlotBoundsMeasured{key, ui::Rectangle{0, 0, 0, 0}})),
            (std::vector<StoreSlotBounds>{{key, Rect{0, 0, 0, 0}}}));
}

TEST_F(SlotMeasurement, ASlotOutOfViewIsStoredAsShownNowhere) {
  ShelfState state = make_state();
  state.expanded = true;
  state.expanded_group = testing::test_id(3);
  const std::string key = testing::test_id(2).text();
  const Rect card{4, 1200, 192, 120};
  log::Capture capture;
  // Laid out below the viewport: its whole rectangle, and nothing of it in view.
  EXPECT_EQ(ui::effects_of<StoreSlotBounds>(update(
                state, SlotBoundsMeasured{key, ui::WidgetBounds{ui::Rectangle{4, 1200, 192, 120}, std::nullopt}})),
            (std::vector<StoreSlotBounds>{{key, SlotArea::of(card, std::nullopt)}}));
  // Not laid out at all: shown nowhere, the whole rectangle it had kept.
  testing::settle(state, SlotBoundsMeasured{key, ui::Rectangle{4, 100, 192, 120}});
  // The rectangle comes from the latest measurement, at (4,100), not from the earlier one at
  // (4,1200); this answer brings none of its own.
  EXPECT_EQ(ui::effects_of<StoreSlotBounds>(update(state, SlotBoundsMeasured{key, std::nullopt})),
            (std::vector<StoreSlotBounds>{{key, SlotArea::of(Rect{4, 100, 192, 120}, std::nullopt)}}));
  // lines() keeps the level and target in front of the message, which the WARN check needs.
  // Without the MEASURED line of the settled answer, the slot below the viewport and the one not
  // laid out leave one line each.
  auto lines = capture.lines();
  std::erase_if(lines, [](const std::string& line) { return line.find("[bounds] MEASURED") != std::string::npos; });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(" WARN tessaron::shelf: [bounds] NONE for id=02000000... expanded_container=false "
                          "expanded_group=Some(\"03000000\")"),
            std::string::npos)
      << lines[0];
}

TEST_F(SlotMeasurement, AnAnswerIsLoggedOnlyWhenItDiffersFromTheLastOneLoggedForItsKey) {
  ShelfState state = make_state();
  const std::string card = testing::test_id(1).text();
  const std::string row = window_slot_key(testing::test_id(2), 0);
  const ui::Rectangle at{10, 20, 180, 120};
  const ui::Rectangle lower{10, 30, 180, 120};
  const std::string card_at = "[bounds] MEASURED id=01000000... rect=(10,20,180x120) expanded_container=false";
  // Each step is one answer given to the same state, so its expectations depend on the steps
  // before it and the order of the table matters.
  struct Step {
    std::string key;
    std::optional<ui::Rectangle> rect;
    std::optional<std::string> line;  // the one line logged, if any
    std::optional<SlotArea> store;    // the area the update stores, if any
    SlotArea stored;                  // what shared_bounds holds for the key afterwards
  };
  const Rect at_pixels{10, 20, 180, 120};
  const Rect lower_pixels{10, 30, 180, 120};
  // The same pixels with nothing in view. This is not equal to the plain rectangle, so going out
  // of view and coming back each count as a change to store.
  const SlotArea lower_away = SlotArea::of(lower_pixels, std::nullopt);
  const SlotArea at_away = SlotArea::of(at_pixels, std::nullopt);
  // The log compares rounded values and the store truncated ones. After a left edge of 10, one of
  // 9.6 still rounds to 10 and adds no line, but truncates to 9 and has to be stored. An answer
  // that repeats the last one for its key gives neither.
  const std::vector<Step> steps = {
      {card, at, card_at, at_pixels, at_pixels},
      {card, at, std::nullopt, std::nullopt, at_pixels},
      // Logged the same, stored differently: the store still happens.
      {card, ui::Rectangle{9.6f, 20, 180, 120}, std::nullopt, Rect{9, 20, 180, 120}, {9, 20, 180, 120}},
      // Another key, with the same rectangle, has its own memory.
      {row, at, "[bounds] MEASURED id=02000000... rect=(10,20,180x120) expanded_container=true", at_pixels, at_pixels},
      {card, lower, "[bounds] MEASURED id=01000000... rect=(10,30,180x120) expanded_container=false", lower_pixels,
       lower_pixels},
      // Out of view: stored so, its live picture must go.
      {card, std::nullopt, "[bounds] NONE for id=01000000... expanded_container=false expanded_group=None", lower_away,
       lower_away},
      {card, std::nullopt, std::nullopt, std::nullopt, lower_away},
      {row, at, std::nullopt, std::nullopt, at_pixels},
      // Back in view where it was: news for the log and for the worker.
      {card, lower, "[bounds] MEASURED id=01000000... rect=(10,30,180x120) expanded_container=false", lower_pixels,
       lower_pixels},
      {row, std::nullopt, "[bounds] NONE for id=02000000... expanded_container=true expanded_group=None", at_away,
       at_away},
      // A different one after NONE is stored.
      {row,
       ui::Rectangle{10, 25, 180, 120},
       "[bounds] MEASURED id=02000000... rect=(10,25,180x120) expanded_container=true",
       Rect{10, 25, 180, 120},
       {10, 25, 180, 120}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    // A fresh capture per step, so that lines of earlier steps are not counted again.
    log::Capture capture;
    const ShelfTask task = update(state, SlotBoundsMeasured{step.key, step.rect});
    const auto expected = step.line ? std::vector<std::string>{*step.line} : std::vector<std::string>{};
    EXPECT_EQ(shelf_lines(capture.messages(), "[bounds]"), expected) << "step " << i;
    std::vector<StoreSlotBounds> stores;
    if (step.store) stores.push_back({step.key, *step.store});
    EXPECT_EQ(ui::effects_of<StoreSlotBounds>(task), stores) << "step " << i;
    // The store must be carried out before the map is read. Where a step stores nothing, the check
    // below shows that the earlier entry is still there.
    testing::carry_out(task);
    EXPECT_EQ(shared_->bounds.load()->at(step.key), step.stored) << "step " << i;
  }
}

// The worker hears once a round's last answer is in, and only when one moved:
// it never places the pictures from half a layout.
TEST_F(SlotMeasurement, TheWorkerIsToldOnceTheLastAnswerOfARoundIsIn) {
  ShelfState state = make_state();
  state.groups = testing::test_groups(3);
  const auto key = [&](std::size_t i) { return state.groups[i].id.text(); };
  // Plays one round: asks for the slots, answers them in order with the given tops and returns the
  // indices of the answers whose update told the worker.
  const auto answer_all = [&](const std::vector<float>& tops) {
    std::vector<std::size_t> told;  // after which answers the worker was told
    (void)query_bounds(state);
    for (std::size_t i = 0; i < tops.size(); ++i) {
      // The task is read but not carried out, so whether a slot moved is judged by what the state
      // keeps, not by the shared map.
      const auto task = update(state, SlotBoundsMeasured{key(i), ui::Rectangle{4, tops[i], 192, 120}});
      if (!ui::effects_of<SendToWorker>(task).empty()) told.push_back(i);
    }
    return told;
  };
  EXPECT_EQ(answer_all({4, 128, 252}), std::vector<std::size_t>{2});
  EXPECT_TRUE(answer_all({4, 128, 252}).empty()) << "nothing moved";
  // Only answer 0 differs, yet the worker is told after answer 2: the change is remembered until
  // the round is complete.
  EXPECT_EQ(answer_all({-20, 128, 252}), std::vector<std::size_t>{2}) << "the first moved";
}

TEST_F(SlotMeasurement, EntriesOfGroupsThatWentAwayStay) {
  ShelfState state = make_state();
  state.groups = testing::test_groups(2);
  const std::string gone = state.groups[1].id.text();
  testing::settle(state, SlotBoundsMeasured{gone, ui::Rectangle{1, 1, 5, 5}});
  deliver(state, UpdateGroups{{state.groups[0]}});
  testing::settle(state, SlotBoundsMeasured{state.groups[0].id.text(), ui::Rectangle{1, 1, 5, 5}});
  // Storing the remaining group's slot adds to the map and does not rebuild it from the current
  // groups, so the key of the dropped group survives.
  EXPECT_EQ(shared_->bounds.load()->count(gone), 1u);
}

TEST_F(SlotMeasurement, APoisonedMapStoresNothing) {
  ShelfState state = make_state();
  // A change that throws poisons the map: the exception reaches the caller, and load() has no
  // value from then on.
  EXPECT_THROW(shared_->bounds.modify([](SlotBounds&) { throw std::runtime_error("worker failed"); }),
               std::runtime_error);
  // The measurement goes through without an exception, and its store does not revive the map with
  // a single entry.
  testing::settle(state, SlotBoundsMeasured{"k-1", ui::Rectangle{1, 1, 5, 5}});
  EXPECT_FALSE(shared_->bounds.load().has_value());
}

TEST(LogText, WholeNumbersListsAndOptionalIds) {
  // Halves round away from zero, 883.5 to 884 and -200.5 to -201, and -0.2 prints without a minus
  // sign.
  EXPECT_EQ(whole(883.5f), "884");
  EXPECT_EQ(whole(-0.2f), "0");
  EXPECT_EQ(whole(-200.5f), "-201");
  EXPECT_EQ(text::quoted_list({}), "[]");
  EXPECT_EQ(text::quoted_list({"a\"b", "c"}), "[\"a\\\"b\", \"c\"]");
  EXPECT_EQ(text::optional_short_id(std::nullopt), "None");
}

}  // namespace
}  // namespace tessaron::shelf

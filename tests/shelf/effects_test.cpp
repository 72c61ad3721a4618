// The shelf's effects carried out: the stores land in the cells the worker
// reads, and the reads answer with what they find.
#include "shelf/effects.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shelf/update.h"
#include "shelf_fixture.h"

namespace tessaron::shelf {
namespace {

using testing::carry_out;

class ShelfEffects : public testing::ShelfFixture {};

TEST_F(ShelfEffects, StoresLandInTheCellsTheWorkerReads) {
  ShelfState state = make_state();
  state.expanded = true;
  state.expanded_group = testing::test_id(4);
  state.dock = DockPosition::Top;
  state.monitor = Rect{-1920, 0, 1920, 1200};
  for (const ShelfTask& task : {store_expanded(state), store_dock(state), store_monitor(state),
                                store_shelf_window(state, 0x5150), store_slot_bounds(state, "k", Rect{1, 2, 3, 4})}) {
    EXPECT_TRUE(carry_out(task).empty());
  }
  EXPECT_EQ(shared_->expanded.load().value(), std::optional<GroupId>(testing::test_id(4)));
  EXPECT_EQ(shared_->dock.load(), DockPosition::Top);
  EXPECT_EQ(shared_->monitor.load(), (Rect{-1920, 0, 1920, 1200}));
  EXPECT_EQ(shared_->shelf_window.load().value(), std::optional<WindowHandle>(0x5150));
  EXPECT_EQ(shared_->bounds.load(), (SlotBounds{{"k", Rect{1, 2, 3, 4}}}));
}

TEST_F(ShelfEffects, TheBoundsKeysAreReadSortedAndNotAtAllFromAPoisonedMap) {
  ShelfState state = make_state();
  const GroupId a = testing::test_id(1);
  shared_->bounds.store({{"k2", Rect{}}, {"k1", Rect{}}});
  EXPECT_EQ(carry_out(read_bounds_keys(state, a)),
            (std::vector<ShelfMessage>{GroupClickInputs{a, std::vector<std::string>{"k1", "k2"}}}));
  EXPECT_THROW(shared_->bounds.modify([](SlotBounds&) { throw std::runtime_error("failed"); }), std::runtime_error);
  EXPECT_EQ(carry_out(read_bounds_keys(state, a)), (std::vector<ShelfMessage>{GroupClickInputs{a, std::nullopt}}));
}

TEST_F(ShelfEffects, TheTickReadCountsTheSlotsOnlyWhenAsked) {
  ShelfState state = make_state();
  shared_->bounds.store({{"a", Rect{}}, {"b", Rect{}}});
  post(Peek{});
  post(Hide{});
  EXPECT_EQ(carry_out(read_tick_inputs(state, true)),
            (std::vector<ShelfMessage>{TickInputs{{Peek{}, Hide{}}, std::nullopt, 2u}}));
  EXPECT_EQ(carry_out(read_tick_inputs(state, false)), std::vector<ShelfMessage>{TickInputs{}});
}

}  // namespace
}  // namespace tessaron::shelf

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

// The tick's read takes only the drag module's snap, and passes the tick's
// instant on: the worker's messages come through the inbox's own subscription.
TEST_F(ShelfEffects, TheTickReadLeavesTheInboxAlone) {
  ShelfState state = make_state();
  post(Peek{});
  EXPECT_EQ(carry_out(read_tick_inputs(state, now())), (std::vector<ShelfMessage>{TickInputs{std::nullopt, now()}}));
  EXPECT_EQ(state.inbox->try_receive().item, std::optional<InboxMessage>(Peek{}));
}

}  // namespace
}  // namespace tessaron::shelf

// The shelf's update driven by the real toolkit runtime on the headless host:
// the timer ticks, the inbox's messages arrive as they are sent, slots are
// measured from the layout and land in the map the worker reads.
#include <gtest/gtest.h>

#include "shelf/program.h"
#include "shelf/shelf_window.h"
#include "shelf/slot_bounds.h"
#include "shelf/update.h"
#include "shelf_fixture.h"
#include "ui/fake/headless_host.h"
#include "ui/ui.h"

namespace tessaron::shelf {
namespace {

using namespace std::chrono_literals;

// A stand-in for the shelf's view: one 120-pixel slot per measured key.
ui::Element<ShelfMessage> slots_view(const ShelfState& state, ui::WindowId) {
  std::vector<ui::Element<ShelfMessage>> slots;
  for (const auto& key : slot_keys(state)) {
    slots.push_back(ui::container<ShelfMessage>(ui::space()).width(ui::Length::fill()).height(120).id(key));
  }
  return ui::column<ShelfMessage>(std::move(slots)).spacing(4).padding(4).width(ui::Length::fill());
}

class ShelfRuntime : public testing::ShelfFixture {
 protected:
  void start(AppConfig config) {
    auto [window, open] =
        ui::window::open(shelf_window_settings(config, MonitorInfo{.width = 1920, .height = 1080}, DockPosition::Left));
    shelf_window_ = window;
    ShelfState state = make_state(config);
    ui::Program<ShelfState, ShelfMessage> program;
    program.update = update;
    program.view = slots_view;
    program.title = window_title;
    program.subscription = subscription;
    app_ = std::make_unique<ui::Runtime<ShelfState, ShelfMessage>>(host_, program, std::move(state), open);
  }

  ui::HeadlessHost host_;
  std::unique_ptr<ui::Runtime<ShelfState, ShelfMessage>> app_;
};

// The slots of new cards reach the worker as the groups arrive, with no tick.
TEST_F(ShelfRuntime, NewGroupsAreMeasuredAsTheyArrive) {
  start({});
  EXPECT_EQ(host_.window(shelf_window_)->title, "Tessaron Shelf");
  auto groups = testing::test_groups(10);
  post(UpdateGroups{groups});
  const auto started = host_.now();
  ASSERT_TRUE(host_.deliver_wakes());
  EXPECT_EQ(host_.now(), started);
  const auto bounds = shared_->bounds.load().value();
  ASSERT_EQ(bounds.size(), 10u);
  EXPECT_EQ(bounds.at(groups[0].id.text()), SlotArea(Rect{4, 4, 192, 120}));
  EXPECT_EQ(bounds.at(groups[7].id.text()), SlotArea(Rect{4, 4 + 7 * 124, 192, 120}));
  // The 1080-pixel column squeezes the ninth slot and leaves the tenth no room:
  // that one is stored as shown nowhere, so a live picture of it would go.
  const SlotArea squeezed = bounds.at(groups[8].id.text());
  EXPECT_EQ(squeezed.whole.y, 4 + 8 * 124);
  EXPECT_LT(squeezed.whole.height, 120);
  EXPECT_EQ(squeezed.visible(), squeezed.whole);
  EXPECT_FALSE(bounds.at(groups[9].id.text()).visible().has_value());
  // Once the round's last answer is in, the worker is told, once.
  EXPECT_EQ(placings(), 1u);
}

// A stand-in strip that scrolls, as the shelf's does.
ui::Element<ShelfMessage> scrolling_view(const ShelfState& state, ui::WindowId window) {
  return ui::scrollable<ShelfMessage>(slots_view(state, window)).height(ui::Length::fill());
}

// A scroll lays the strip out anew without a message to the shelf: the slots
// are measured after that layout, in the same round, and the worker told.
TEST_F(ShelfRuntime, AScrollMovesTheStoredSlotsAtOnce) {
  auto config = welcomed();
  auto [window, open] =
      ui::window::open(shelf_window_settings(config, MonitorInfo{.width = 1920, .height = 1080}, DockPosition::Left));
  shelf_window_ = window;
  ui::Program<ShelfState, ShelfMessage> program;
  program.update = update;
  program.view = scrolling_view;
  program.title = window_title;
  program.subscription = subscription;
  app_ = std::make_unique<ui::Runtime<ShelfState, ShelfMessage>>(host_, program, make_state(config), open);
  auto groups = testing::test_groups(10);
  post(UpdateGroups{groups});
  ASSERT_TRUE(host_.deliver_wakes());
  const auto first = groups[0].id.text();
  const auto last = groups[9].id.text();
  ASSERT_TRUE(shared_->bounds.load()->at(first).in_view);
  (void)placings();

  const auto before = host_.now();
  host_.wheel(window, {100, 500}, -100);
  EXPECT_EQ(host_.now(), before);
  const auto bounds = shared_->bounds.load().value();
  EXPECT_LT(bounds.at(first).whole.y, 0) << "moved up with the strip";
  EXPECT_NE(bounds.at(first).visible(), bounds.at(first).whole) << "cut or out of view";
  EXPECT_TRUE(bounds.at(last).in_view) << "scrolled into view";
  EXPECT_EQ(placings(), 1u);
}

TEST_F(ShelfRuntime, APeekSlidesTheWindowInOnTheFollowingTicks) {
  AppConfig config;
  config.auto_hide = true;
  start(config);
  EXPECT_EQ(host_.window(shelf_window_)->settings.position, ui::WindowPosition::at({-200, 0}));
  post(Peek{});
  host_.advance(750ms);
  const auto* record = host_.window(shelf_window_);
  ASSERT_TRUE(record->position.has_value());
  EXPECT_EQ(*record->position, (ui::Point{0, 0}));
  EXPECT_EQ(record->level, ui::WindowLevel::AlwaysOnTop);
  EXPECT_TRUE(app_->state().revealed);
  EXPECT_FALSE(app_->state().anim_x.running());
}

}  // namespace
}  // namespace tessaron::shelf

// The shelf program itself on the headless host: boot, titles, subscription,
// the welcome flow, and what a person's clicks do to the real window.
#include "shelf/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "config/app_config.h"
#include "core/log.h"
#include "shelf/update.h"
#include "shelf_fixture.h"
#include "ui/drawn_region.h"
#include "ui/fake/headless_host.h"

namespace tessaron::shelf {
namespace {

using testing::welcomed;

using namespace std::chrono_literals;

// The centre of the first laid-out node that satisfies `match`.
std::optional<ui::Point> centre_of(const ui::LayoutNode& node, const std::function<bool(const ui::Node&)>& match) {
  if (node.node && match(*node.node)) {
    return ui::Point{node.bounds.x + node.bounds.width / 2, node.bounds.y + node.bounds.height / 2};
  }
  for (const auto& child : node.children) {
    if (auto found = centre_of(child, match)) return found;
  }
  return std::nullopt;
}

class ShelfProgramTest : public testing::ShelfFixture {
 protected:
  // Boots the real program; the services are the fixture's, as make_state wires them.
  void start(AppConfig config, Rect monitor = testing::kFullHd, std::uint32_t dpi = kBaseDpi) {
    ShelfState wired = make_state(config, monitor);
    auto [sender, inbox] = make_channel<InboxMessage>();
    worker_.emplace(std::move(sender));
    ShelfServices services = wired.services;
    Boot booted = boot(ShelfParams{MonitorInfo{0, monitor.x, monitor.y, monitor.width, monitor.height, dpi},
                                   std::move(inbox), std::move(*wired.worker_commands), std::move(config), shared_, 2},
                       std::move(services));
    shelf_window_ = booted.state.shelf_window;
    auto counted = program();
    counted.view = [view = counted.view, this](const ShelfState& state, ui::WindowId window) {
      ++views_;
      return view(state, window);
    };
    app_ = std::make_unique<ui::Runtime<ShelfState, ShelfMessage>>(host_, std::move(counted), std::move(booted.state),
                                                                   std::move(booted.task));
  }

  ShelfState& state() { return app_->state(); }
  const ui::HeadlessHost::WindowRecord& shelf() { return *host_.window(shelf_window_); }
  ui::Rectangle shelf_rect() {
    const auto at = shelf().position.value_or(shelf().settings.position.point);
    return {at.x, at.y, shelf().size.width, shelf().size.height};
  }
  void click_where(ui::WindowId window, const std::function<bool(const ui::Node&)>& match) {
    const auto* layout = app_->core().layout(window);
    ASSERT_NE(layout, nullptr);
    const auto at = centre_of(layout->root, match);
    ASSERT_TRUE(at.has_value());
    // The layout is in units, the pointer in pixels.
    const float scale = app_->core().scale(window);
    host_.click(window, {at->x * scale, at->y * scale});
  }
  // The group's card, tile or expanded header: whatever button sends its click.
  void click_card(const WindowGroup& group) {
    click_where(shelf_window_, [&](const ui::Node& n) {
      const auto* button = n.as<ui::ButtonData>();
      return button && button->on_press &&
             std::any_cast<ShelfMessage>(ui::made_at(*button->on_press, host_.now())) ==
                 ShelfMessage(GroupClicked{group.id, host_.now()});
    });
  }

  ui::HeadlessHost host_;
  std::unique_ptr<ui::Runtime<ShelfState, ShelfMessage>> app_;
  std::size_t views_ = 0;  // views the runtime asked the program for
};

TEST_F(ShelfProgramTest, BootOpensTheShelfStripAndHandsItsWindowToTheWorker) {
  start(welcomed());
  ASSERT_EQ(host_.open_windows().size(), 1u);
  EXPECT_EQ(shelf().title, "Tessaron Shelf");
  EXPECT_EQ(shelf().settings.position, ui::WindowPosition::at({0, 0}));
  EXPECT_EQ(shelf().size, (ui::Size{200, 1080}));
  EXPECT_EQ(shelf().settings.level, ui::WindowLevel::AlwaysOnTop);
  EXPECT_FALSE(shelf().settings.decorations);
  EXPECT_FALSE(shelf().settings.shown_in_taskbar);
  EXPECT_FALSE(shelf().settings.close_on_request);
  // The headless host's handle of the window, as the worker will read it.
  const auto handed = shared_->shelf_window.load().value_or(std::nullopt);
  ASSERT_TRUE(handed.has_value());
  EXPECT_EQ(*handed, 0x10000 + static_cast<std::int64_t>(shelf_window_.value()));
}

TEST_F(ShelfProgramTest, CloseRequestsLeaveTheShelfOpen) {
  start(welcomed());
  host_.request_close(shelf_window_);  // Alt+F4 on the shelf
  EXPECT_TRUE(shelf().open);
  EXPECT_EQ(shelf().title, "Tessaron Shelf");
}

TEST_F(ShelfProgramTest, TheWelcomeCardGreetsAFirstStartAndGotItIsRemembered) {
  {
    std::ofstream file(dir_ / "config.toml");
    file << "shelf_width = 200\nfirst_run_complete = false\n";
  }
  start(AppConfig{});
  ASSERT_TRUE(state().show_welcome);
  host_.advance(250ms);
  click_where(shelf_window_, [](const ui::Node& n) { return n.as<ui::ButtonData>() != nullptr; });
  EXPECT_FALSE(state().show_welcome);
  EXPECT_TRUE(state().config.first_run_complete);
  std::ifstream file(dir_ / "config.toml");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "shelf_width = 200\nfirst_run_complete = true");
}

TEST_F(ShelfProgramTest, ClicksOnCardsSwitchExpandAndCollapse) {
  start(welcomed());
  auto groups = testing::test_groups(2, 2);
  post(UpdateGroups{groups});
  host_.advance(250ms);

  click_card(groups[1]);
  EXPECT_TRUE(state().expanded);
  EXPECT_EQ(state().expanded_group, groups[1].id);
  click_card(groups[0]);
  EXPECT_EQ(state().expanded_group, groups[0].id);
  EXPECT_EQ(sent(), (std::vector<WorkerCommand>{SwitchToGroup{groups[1].id}, SwitchToGroup{groups[0].id}}));
  // The expanded group is drawn as window rows under a header that collapses it.
  host_.advance(250ms);
  click_card(groups[0]);
  EXPECT_FALSE(state().expanded);
  EXPECT_EQ(sent().size(), 0u);
}

// Where the shelf draws nothing its window must let clicks through to the
// desktop: the region the host gives the window holds the cards and the grab
// strip, not the clear column below them, after an expand and a collapse too.
TEST_F(ShelfProgramTest, TheClearColumnBelowTheCardsIsOutsideTheDrawnRegion) {
  start(welcomed());
  auto groups = testing::test_groups(2, 2);
  post(UpdateGroups{groups});
  host_.advance(250ms);
  const auto inside = [](const std::vector<Rect>& region, int x, int y) {
    return std::ranges::any_of(
        region, [&](const Rect& r) { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; });
  };
  // `clear_from`: the first row below the last card (an expanded card's panel
  // runs nearly to the bottom).
  const auto check = [&](const char* when, int clear_from) {
    SCOPED_TRACE(when);
    const auto region = ui::drawn_region(shelf().last_frame);
    ASSERT_FALSE(region.empty());
    EXPECT_TRUE(inside(region, 100, 4)) << "the grab strip";
    EXPECT_TRUE(inside(region, 100, 120)) << "the first card";
    for (int y = clear_from; y < 1080; y += 5) EXPECT_FALSE(inside(region, 100, y)) << "below the last card, y " << y;
  };
  check("collapsed", 600);
  click_card(groups[0]);
  host_.advance(250ms);
  check("expanded", 1060);
  click_card(groups[0]);
  host_.advance(250ms);
  check("collapsed again", 600);
}

TEST_F(ShelfProgramTest, AtTheTopAnExpandedPanelStartsAtTheMonitorsLeftEdge) {
  AppConfig config = welcomed();
  config.dock_position = "top";
  start(config, {0, 0, 1920, 1080});
  const auto groups = testing::test_groups(5);
  post(UpdateGroups{groups});
  host_.advance(250ms);
  const ui::Rectangle strip = shelf_rect();
  EXPECT_GT(strip.x, 0);
  EXPECT_FLOAT_EQ(strip.x + strip.width / 2, 960);

  ShelfTask expand = testing::settle(state(), GroupClicked{groups[2].id, host_.now()});
  EXPECT_EQ(testing::resizes(expand), (std::vector<ui::Size>{{1920, 200}}));
  EXPECT_EQ(testing::moves(expand), (std::vector<ui::Point>{{0, 0}}));
  ShelfTask collapse = testing::settle(state(), GroupClicked{groups[2].id, host_.now()});
  EXPECT_EQ(testing::resizes(collapse), (std::vector<ui::Size>{{strip.width, strip.height}}));
  EXPECT_EQ(testing::moves(collapse), (std::vector<ui::Point>{{strip.x, 0}}));
}

// At 144 DPI the shelf is the same shelf in 1.5 times the pixels: laid out in
// the same units, clicked in pixels, its slots measured for the worker in pixels.
TEST_F(ShelfProgramTest, At144DpiTheShelfIsTheSameShelfInMorePixels) {
  std::map<std::string, Rect> slots_at_96;
  for (const std::uint32_t dpi : {96u, 144u}) {
    SCOPED_TRACE(dpi);
    const float scale = static_cast<float>(dpi) / 96.0f;
    start(welcomed(), testing::kFullHd, dpi);
    EXPECT_EQ(shelf().size, (ui::Size{200 * scale, 1080}));
    EXPECT_EQ(app_->core().layout(shelf_window_)->window, (ui::Size{200, 1080 / scale}));
    const auto groups = testing::test_groups(2, 2);
    post(UpdateGroups{groups});
    host_.advance(250ms);
    click_card(groups[1]);
    EXPECT_TRUE(state().expanded);
    EXPECT_EQ(state().expanded_group, groups[1].id);
    host_.advance(500ms);
    const auto slots = shared_->bounds.load().value_or(SlotBounds{});
    ASSERT_FALSE(slots.empty());
    for (const auto& [key, area] : slots) {
      const Rect& rect = area.whole;
      if (dpi == 96) {
        slots_at_96[key] = rect;
        continue;
      }
      ASSERT_TRUE(slots_at_96.contains(key)) << key;
      const Rect& small = slots_at_96[key];
      EXPECT_NEAR(rect.x, small.x * scale, 1) << key;
      EXPECT_NEAR(rect.y, small.y * scale, 1) << key;
      EXPECT_NEAR(rect.width, small.width * scale, 1) << key;
      EXPECT_NEAR(rect.height, small.height * scale, 1) << key;
    }
  }
}

TEST_F(ShelfProgramTest, AnIdleShelfPresentsNoFrames) {
  start(welcomed());
  post(UpdateGroups{testing::test_groups(3, 2)});
  host_.advance(1s);
  const auto settled = host_.presents();
  const auto views = views_;
  EXPECT_GT(settled, 0u);
  host_.advance(10s);  // forty ticks, each re-measuring every slot
  EXPECT_EQ(host_.presents(), settled);
  // One view per tick: the slots' answers change nothing the view shows.
  EXPECT_EQ(views_ - views, 40u);
}

// What the worker sends is drawn when it arrives, not at the next tick.
TEST_F(ShelfProgramTest, ASnapshotFromTheWorkerThreadIsDrawnWithoutWaitingForTheTick) {
  start(welcomed());
  const auto presents = shelf().presents;
  const auto started = host_.now();
  std::thread([sender = *worker_] { sender.send(UpdateGroups{testing::test_groups(2)}); }).join();
  EXPECT_TRUE(state().groups.empty());
  EXPECT_TRUE(host_.deliver_wakes());
  EXPECT_EQ(state().groups.size(), 2u);
  EXPECT_GT(shelf().presents, presents);
  EXPECT_EQ(host_.now(), started);
}

}  // namespace
}  // namespace tessaron::shelf

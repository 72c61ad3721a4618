// The shelf's effects carried out: the stores land in the cells the worker
// reads, and the reads answer with what they find.
#include "shelf/effects.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <fstream>
#include <stdexcept>

#include "platform/fake/desktop_fake.h"
#include "shelf/update.h"
#include "shelf_fixture.h"

namespace tessaron::shelf {
namespace {

using testing::carry_out;

class ShelfEffects : public testing::ShelfFixture {};

void write_png(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 9};
  ASSERT_NE(stbi_write_png(path.string().c_str(), 2, 2, 4, rgba.data(), 8), 0);
}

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

TEST_F(ShelfEffects, TheSettingsReadDecodesTheIconWhenItCanAndBringsStartUpsProblems) {
  ShelfState state = make_state();
  FileProblem problem;
  problem.file = "groups.json";
  problem.line = 3;
  problem.description = "syntax error";
  shared_->problems.store({problem});
  struct Case {
    const char* name;
    std::optional<std::string> content;  // none: no file; "png": a real 2 x 2 picture
    bool decodes;
  };
  const std::vector<Case> cases = {
      {"a picture", "png", true},
      {"no file", std::nullopt, false},
      {"an empty file", "", false},
      {"not a picture", "not a png at all", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_ / "icon.png");
    if (c.content == "png") {
      write_png(dir_ / "icon.png");
    } else if (c.content) {
      std::ofstream(dir_ / "icon.png", std::ios::binary) << *c.content;
    }
    const auto answers = carry_out(read_settings_inputs(state));
    ASSERT_EQ(answers.size(), 1u);
    const auto& found = std::get<SettingsWindowInputs>(answers[0]);
    EXPECT_EQ(found.problems, std::vector<FileProblem>{problem});
    ASSERT_EQ(found.icon.has_value(), c.decodes);
    if (c.decodes) {
      EXPECT_EQ(found.icon->width(), 2u);
      EXPECT_EQ(found.icon->pixels()[7], 128);
    }
  }
}

TEST_F(ShelfEffects, TheSettingsReadBringsTheMonitorsInTheirChoiceOrder) {
  ShelfState state = make_state();
  EXPECT_TRUE(std::get<SettingsWindowInputs>(carry_out(read_settings_inputs(state)).at(0)).monitors.empty())
      << "without a monitor system there is no list to read";

  auto desktop = std::make_shared<FakeDesktop>();
  desktop->set_monitors({Rect{1920, 0, 1280, 1024}, Rect{0, 0, 1920, 1080}});
  state.services.monitors = desktop;
  const auto found = std::get<SettingsWindowInputs>(carry_out(read_settings_inputs(state)).at(0));
  EXPECT_EQ(found.monitors, (std::vector<MonitorInfo>{{0, 0, 0, 1920, 1080}, {1, 1920, 0, 1280, 1024}}));

  update(state, found);
  EXPECT_EQ(state.monitors, found.monitors) << "the monitor choice picks from what the opening read";
}

}  // namespace
}  // namespace tessaron::shelf

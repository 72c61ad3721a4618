// The settings window's effects carried out: the opening read answers with
// what it finds.
#include "settings/effects.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <fstream>

#include "platform/fake/desktop_fake.h"
#include "settings/update.h"
#include "settings_fixture.h"

namespace tessaron::settings {
namespace {

using testing::run_effects;

// Each test puts in place what the opening read should find, runs the effects of read_inputs
// through run_effects and examines the InputsRead that comes back. The monitor test goes one step
// further and feeds that answer to update, so the read and the window it fills are checked
// together.
class SettingsEffects : public testing::SettingsFixture {};

void write_png(const std::filesystem::path& path) {
  // Four RGBA pixels, row by row. Byte 7 is the alpha of the second pixel (1 * 4 + 3), and its 128
  // is what the test looks for to see that partial transparency survives decoding.
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 9};
  // The stride is 8 because a row holds 2 pixels of 4 bytes. A failed ASSERT leaves only this
  // helper; the calling test goes on and then misses its icon.
  ASSERT_NE(stbi_write_png(path.string().c_str(), 2, 2, 4, rgba.data(), 8), 0);
}

TEST_F(SettingsEffects, TheOpeningReadDecodesTheIconWhenItCanAndBringsStartUpsProblems) {
  SettingsState state = closed_state();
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
    // Without this, the picture from the first case would still be there for "no file". Removing a
    // file that does not exist is no error, so the first pass is fine too.
    std::filesystem::remove(dir_ / "icon.png");
    // An empty optional equals no string, so "no file" skips both branches, while "" has a value
    // and creates a file of zero bytes.
    if (c.content == "png") {
      write_png(dir_ / "icon.png");
    } else if (c.content) {
      std::ofstream(dir_ / "icon.png", std::ios::binary) << *c.content;
    }
    const auto answers = run_effects(read_inputs(state, {}));
    ASSERT_EQ(answers.size(), 1u);
    const auto& found = std::get<InputsRead>(answers[0]);
    EXPECT_EQ(found.problems, std::vector<FileProblem>{problem});
    ASSERT_EQ(found.icon.has_value(), c.decodes);
    if (c.decodes) {
      EXPECT_EQ(found.icon->width(), 2u);
      EXPECT_EQ(found.icon->pixels()[7], 128);
    }
  }
}

TEST_F(SettingsEffects, TheOpeningReadBringsTheMonitorsInTheirChoiceOrder) {
  SettingsState state = closed_state();
  EXPECT_TRUE(std::get<InputsRead>(run_effects(read_inputs(state, {})).at(0)).monitors.empty())
      << "without a monitor system there is no list to read";

  auto desktop = std::make_shared<FakeDesktop>();
  // The monitor at the origin is handed over second but expected back as number 0, so a read that
  // merely kept the given order would fail.
  desktop->set_monitors({Rect{1920, 0, 1280, 1024}, Rect{0, 0, 1920, 1080}});
  state.services.monitors = desktop;
  const auto found = std::get<InputsRead>(run_effects(read_inputs(state, {})).at(0));
  EXPECT_EQ(found.monitors,
            (std::vector<MonitorInfo>{{0, 0, 0, 1920, 1080, kBaseDpi, true}, {1, 1920, 0, 1280, 1024}}));

  update(state, found);
  ASSERT_TRUE(state.window);
  EXPECT_EQ(state.window->monitors, found.monitors) << "the monitor choice picks from what the opening read";
}

}  // namespace
}  // namespace tessaron::settings

/*
 * Runs a one-button counter program on a headless host: a click becomes a Clicked message, update
 * counts it, and the window is saved as a PNG.
 */
#include <gtest/gtest.h>

#include "ui/fake/headless_host.h"
#include "ui/ui.h"

namespace tessaron::ui {
namespace {

struct Clicked {};
using Msg = std::variant<Clicked>;

TEST(Smoke, RendersAButton) {
  HeadlessHost host;
  WindowSettings settings;
  settings.size = {200, 100};
  auto [id, open] = window::open(settings);
  struct State {
    int clicks = 0;
  };
  Program<State, Msg> program{
      .update = [](State& s, Msg) -> Task<Msg> {
        ++s.clicks;
        return {};
      },
      .view = [](const State& s, WindowId) -> Element<Msg> {
        return container<Msg>(column<Msg>({text("Clicks: " + std::to_string(s.clicks)),
                                           button<Msg>(text("Press")).on_press(Clicked{})})
                                  .spacing(4))
            .padding(8);
      },
  };
  Runtime<State, Msg> rt(host, program, State{}, Task<Msg>(open));
  // The point is in window coordinates: the button starts at 8 of padding plus the label's height
  // plus 4 of spacing, so changing any of these can make y = 40 miss it.
  host.click(id, {20, 40});
  EXPECT_EQ(rt.state().clicks, 1);
  ASSERT_TRUE(host.save_png(id, "/tmp/ui_smoke.png").ok());
}

}  // namespace
}  // namespace tessaron::ui

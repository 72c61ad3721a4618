// A transparent window on the compositor's path (forced here, since Wine has
// no compositor) is hit-tested by its rectangle, so its region must hold only
// what it draws: a click on its clear part reaches the window beneath, through
// the X server as a person's would. A clip cuts what it draws and takes.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ui/ui.h"
#include "ui/win32/win32_host.h"
#include "unix_command.h"

namespace tessaron::ui::region_test {
namespace {

using namespace std::chrono_literals;
using wine_test::run_unix;

struct Pressed {
  std::string name;
};
struct Tick {};
using Msg = std::variant<Pressed, Tick>;

// The glass window: a 200 x 400 column whose top 100 pixels are a button and
// the rest clear; "beneath" lies under all of it.
const Point kGlassAt{300, 200};
const Point kBeneathAt{250, 150};

struct State {
  WindowId glass;
  WindowId beneath;
  std::vector<std::string> pressed;
  int tick = 0;
  std::function<Task<Msg>(State&)> script;
};

ButtonStyle flat(Color c) {
  const Appearance a{c, {{}, 0, 0}, Color::white()};
  return {a, a, a, std::nullopt};
}

Program<State, Msg> program() {
  Program<State, Msg> p;
  p.update = [](State& s, Msg m) -> Task<Msg> {
    if (auto* press = std::get_if<Pressed>(&m)) s.pressed.push_back(press->name);
    if (std::holds_alternative<Tick>(m)) {
      ++s.tick;
      return s.script(s);
    }
    return {};
  };
  p.view = [](const State& s, WindowId id) -> Element<Msg> {
    if (id == s.glass) {
      return column<Msg>({button<Msg>(space(Length::fill(), 100))
                              .style(flat({0.8f, 0.1f, 0.1f, 1}))
                              .on_press(Pressed{"glass"})})
          .width(Length::fill())
          .height(Length::fill());
    }
    return button<Msg>(space(Length::fill(), Length::fill()))
        .style(flat({0.1f, 0.3f, 0.8f, 1}))
        .on_press(Pressed{"beneath"})
        .width(Length::fill())
        .height(Length::fill());
  };
  p.title = [](const State&, WindowId) { return std::string("Tessaron Region Test"); };
  p.subscription = [](const State&) { return every(100ms, [](Instant) { return Msg{Tick{}}; }); };
  return p;
}

std::string click_at(Point p) {
  return "xdotool mousemove " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y)) +
         " click 1";
}

TEST(Win32HostRegion, ClicksPassTheClearPartOfACompositedWindowAndTheClippedPartOfAnyWindow) {
  Win32Host host(true);
  ASSERT_TRUE(host.composition_enabled());
  WindowSettings beneath;
  beneath.position = WindowPosition::at(kBeneathAt);
  beneath.size = {300, 500};
  beneath.decorations = false;
  auto [beneath_id, open_beneath] = window::open(beneath);
  WindowSettings glass;
  glass.position = WindowPosition::at(kGlassAt);
  glass.size = {200, 400};
  glass.decorations = false;
  glass.transparent = true;
  glass.level = WindowLevel::AlwaysOnTop;
  glass.shown_in_taskbar = false;
  auto [glass_id, open_glass] = window::open(glass);

  State state;
  state.glass = glass_id;
  state.beneath = beneath_id;
  std::vector<std::vector<std::string>> after_step;
  int region_type = ERROR;
  bool hidden_after_hide = false;
  state.script = [&](State& s) -> Task<Msg> {
    const HWND glass_window = reinterpret_cast<HWND>(host.native_handle(s.glass).value_or(0));
    switch (s.tick) {
      case 3: {
        HRGN probe = CreateRectRgn(0, 0, 0, 0);
        region_type = GetWindowRgn(glass_window, probe);
        DeleteObject(probe);
        // The drawn button, then the clear part below it.
        run_unix(click_at({kGlassAt.x + 100, kGlassAt.y + 50}));
        return {};
      }
      case 6:
        after_step.push_back(std::exchange(s.pressed, {}));
        run_unix(click_at({kGlassAt.x + 100, kGlassAt.y + 300}));
        return {};
      case 9:
        after_step.push_back(std::exchange(s.pressed, {}));
        // Cut to the lower 350 pixels: the button's upper half is gone.
        return window::clip_to(s.glass, Rectangle{kGlassAt.x, kGlassAt.y + 50, 200, 350});
      case 12: run_unix(click_at({kGlassAt.x + 100, kGlassAt.y + 25})); return {};
      case 15:
        after_step.push_back(std::exchange(s.pressed, {}));
        run_unix(click_at({kGlassAt.x + 100, kGlassAt.y + 75}));
        return {};
      case 18: after_step.push_back(std::exchange(s.pressed, {})); return window::show(s.glass, false);
      case 19: hidden_after_hide = !IsWindowVisible(glass_window); return exit();
      default: return s.tick > 100 ? exit() : Task<Msg>{};
    }
  };

  Runtime<State, Msg> app(host, program(), std::move(state), Task<Msg>::batch({open_beneath, open_glass}));
  ASSERT_TRUE(host.run().ok());

  // The one button the glass window draws, as one rectangle.
  EXPECT_EQ(region_type, SIMPLEREGION);
  const std::vector<std::vector<std::string>> expected{
      {"glass"},    // the drawn button takes its click
      {"beneath"},  // the clear part below it lets the click through
      {"beneath"},  // the clipped-away half of the button does too
      {"glass"},    // the half that is left still takes clicks
  };
  EXPECT_EQ(after_step, expected);
  EXPECT_TRUE(hidden_after_hide);
}

}  // namespace
}  // namespace tessaron::ui::region_test

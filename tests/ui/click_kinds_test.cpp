// The secondary button's click and the double click, through the headless host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

namespace tessaron::ui {
namespace {

using testing::App;
using testing::AppState;
using testing::Msg;
using testing::Noted;
using testing::Pressed;

std::vector<std::string> pressed_names(const AppState& s) {
  std::vector<std::string> out;
  for (const auto& p : s.received<Pressed>()) out.push_back(p.name);
  return out;
}

// A 100 x 40 button that clicks, double-clicks (when asked) and can be dragged.
Element<Msg> card(const std::string& name, bool double_clicks) {
  auto b = button<Msg>(space(100, 40))
               .padding(0)
               .on_press(Pressed{name})
               .draggable(name)
               .on_drag_start(Noted{"drag " + name})
               .id(name);
  if (double_clicks) b.on_double_click(Noted{"double " + name});
  return b;
}

// Card "a", and after a first click a card "b" above it, where "a" was: the
// first click of a double click moves what lies under the pointer. The
// double-click messages pass a map that says how many clicks the view had
// seen when it was drawn.
Element<Msg> moving_cards(const AppState& s, bool b_double_clicks) {
  auto cards = column<Msg>();
  if (s.counter > 0) cards.push(card("b", b_double_clicks));
  cards.push(card("a", true));
  const int seen = s.counter;
  return Element<Msg>(cards).map([seen](Msg m) -> Msg {
    if (auto* n = std::get_if<Noted>(&m); n && n->what.starts_with("double"))
      n->what += " seen " + std::to_string(seen);
    return m;
  });
}

void count_presses(AppState& s) {
  s.react = [](AppState& state, const Msg& m) -> Task<Msg> {
    if (std::holds_alternative<Pressed>(m)) ++state.counter;
    return {};
  };
}

TEST(DoubleClick, SendsTheMessageOfWhatTheFirstPressFoundThoughTheViewMoved) {
  App app([](const AppState& s) { return moving_cards(s, true); }, {200, 200}, count_presses);
  const Point a = app.center("a");
  app.host().double_click(app.window(), a);
  EXPECT_EQ(app.center("b"), a);  // "b" lies under the pointer at the second press
  // The first click clicks; the second sends only the double click, lifted as "a" was drawn then.
  EXPECT_EQ(pressed_names(app.state()), (std::vector<std::string>{"a"}));
  EXPECT_EQ(app.state().notes(), (std::vector<std::string>{"double a seen 0"}));
}

// A card's click often activates other windows, so the window loses the
// keyboard between the two presses; the system still reports a double click.
TEST(DoubleClick, SurvivesTheWindowLosingTheKeyboardBetweenThePresses) {
  App app([](const AppState& s) { return moving_cards(s, true); }, {200, 200}, count_presses);
  const Point a = app.center("a");
  app.host().click(app.window(), a);
  app.host().focus_lost(app.window());
  app.host().press(app.window(), MouseButton::Left, 2);
  app.host().release(app.window());
  EXPECT_EQ(pressed_names(app.state()), (std::vector<std::string>{"a"}));
  EXPECT_EQ(app.state().notes(), (std::vector<std::string>{"double a seen 0"}));
}

TEST(DoubleClick, APairWhoseFirstPressFoundNoneIsTwoClicks) {
  // The first press on "b" (no double click), the second on "a", which the
  // first click moved there: an ordinary press of "a".
  App app(
      [](const AppState& s) -> Element<Msg> {
        auto cards = column<Msg>();
        if (s.counter == 0) cards.push(card("b", false));
        cards.push(card("a", true));
        return cards;
      },
      {200, 200}, count_presses);
  app.host().double_click(app.window(), app.center("b"));
  EXPECT_EQ(pressed_names(app.state()), (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(app.state().notes().empty());
}

TEST(DoubleClick, TheSecondPressStartsNoDragAndADragIsNoFirstClick) {
  App app([](const AppState&) -> Element<Msg> { return column<Msg>({card("a", true), space(100, 100)}); });
  const Point a = app.center("a");
  app.host().click(app.window(), a);
  app.host().press(app.window(), MouseButton::Left, 2);
  app.host().move_to(app.window(), {a.x, a.y + 30});
  app.host().release(app.window());
  EXPECT_EQ(pressed_names(app.state()), (std::vector<std::string>{"a"}));
  EXPECT_EQ(app.state().notes(), (std::vector<std::string>{"double a"}));

  // A press that became a drag is not the first click of a pair.
  app.host().drag(app.window(), a, {a.x, a.y + 30});
  app.host().move_to(app.window(), a);
  app.host().press(app.window(), MouseButton::Left, 2);
  app.host().release(app.window());
  EXPECT_EQ(pressed_names(app.state()), (std::vector<std::string>{"a", "a"}));
  EXPECT_EQ(app.state().notes(), (std::vector<std::string>{"double a", "drag a"}));
}

// An outer button with a right press around one without ("plain") and one with ("own").
Element<Msg> nested(const AppState&) {
  return button<Msg>(column<Msg>({button<Msg>(space(100, 40)).on_press(Pressed{"plain"}).id("plain"),
                                  button<Msg>(space(100, 40))
                                      .on_press(Pressed{"own"})
                                      .on_right_press(Noted{"menu own"})
                                      .draggable(1)
                                      .on_drag_start(Noted{"drag own"})
                                      .id("own")})
                         .spacing(10))
      .padding(20)
      .on_press(Pressed{"outer"})
      .on_right_press(Noted{"menu outer"});
}

TEST(DoubleClick, OnAButtonWithoutOneIsTwoClicks) {
  App app(nested, {200, 200});
  app.host().double_click(app.window(), app.center("plain"));
  EXPECT_EQ(pressed_names(app.state()), (std::vector<std::string>{"plain", "plain"}));
  EXPECT_TRUE(app.state().notes().empty());
}

TEST(RightPress, TheInnermostButtonWithOneTakesItAndNothingIsPressed) {
  App app(nested, {200, 200});
  app.host().right_click(app.window(), app.center("plain"));
  app.host().right_click(app.window(), app.center("own"));
  app.host().right_click(app.window(), {5, 5});
  EXPECT_EQ(app.state().notes(), (std::vector<std::string>{"menu outer", "menu own", "menu outer"}));
  EXPECT_TRUE(pressed_names(app.state()).empty());
  // Released away from the button it went down on: nothing.
  app.host().move_to(app.window(), app.center("own"));
  app.host().press(app.window(), MouseButton::Right);
  app.host().move_to(app.window(), {190, 190});
  app.host().release(app.window(), MouseButton::Right);
  EXPECT_EQ(app.state().notes().size(), 3u);
}

TEST(RightPress, StartsNoDrag) {
  App app(nested, {200, 200});
  const Rectangle own = app.bounds("own");
  app.host().move_to(app.window(), {own.x + 10, own.y + 5});
  app.host().press(app.window(), MouseButton::Right);
  app.host().move_to(app.window(), {own.x + 90, own.y + 35});  // far past the threshold, still over it
  EXPECT_EQ(app.core().widget_states(app.window())->drag.source, 0u);
  app.host().release(app.window(), MouseButton::Right);
  EXPECT_EQ(app.state().notes(), (std::vector<std::string>{"menu own"}));
}

}  // namespace
}  // namespace tessaron::ui

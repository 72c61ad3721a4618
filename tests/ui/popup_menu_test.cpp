// Popup menus opened by the program's tasks, through the headless host.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace tessaron::ui {
namespace {

using testing::App;
using testing::AppState;
using testing::Msg;
using testing::Noted;
using testing::Picked;

// The tests choose by position in this list, and the separator takes a position too: index 2 is
// the separator, 3 the disabled "Move up", 4 "Dissolve group", and 5 lies past the end. Inserting
// an item shifts those numbers. The ampersand in the second label has to reach the host unchanged.
const std::vector<MenuItem> kItems = {
    {"Rename"}, {"Take out A&B.exe"}, {"", true, true}, {"Move up", false}, {"Dissolve group"},
};

// An empty result means that no menu answer has become a message so far.
std::vector<std::string> picks(const AppState& s) {
  std::vector<std::string> out;
  for (const auto& p : s.received<Picked>()) out.push_back(p.option);
  return out;
}

// Buttons whose right press asks for a menu over the window they are in.
// The menu's task is written over its own message type and mapped, as a
// sub-program's would be. `second` is where the program keeps the id of a
// second window it opens on request.
Element<Msg> menu_buttons(const AppState&) {
  // The view does not depend on the window, so the second window shows the same four ids and
  // "menu-second" can be pressed in it.
  return column<Msg>({
      button<Msg>(space(100, 30)).on_right_press(Noted{"menu"}).id("menu"),
      button<Msg>(space(100, 30)).on_press(Noted{"open second"}).id("open-second"),
      button<Msg>(space(100, 30)).on_press(Noted{"close second"}).id("close-second"),
      button<Msg>(space(100, 30)).on_right_press(Noted{"menu second"}).id("menu-second"),
  });
}

// The pointer is copied into the reaction, so the reaction and the fixture read and write the same
// optional id.
void answer_with_menus(AppState& s, std::shared_ptr<std::optional<WindowId>> second) {
  s.react = [second](AppState& state, const Msg& m) -> Task<Msg> {
    const auto* note = std::get_if<Noted>(&m);
    if (!note) return {};
    // The menu answers with the chosen index as text, which map then wraps in Picked: choosing
    // index 4 arrives as "item 4".
    const auto menu_over = [](WindowId w, std::vector<MenuItem> items) {
      return popup_menu<std::string>(w, std::move(items), [](std::size_t i) { return "item " + std::to_string(i); })
          .map([](std::string chosen) { return Msg{Picked{std::move(chosen)}}; });
    };
    if (note->what == "menu") return menu_over(state.window, kItems);
    // One star tests whether an id is stored, two read it. Without a second window the request
    // falls through to the empty task at the end.
    if (note->what == "menu second" && *second) return menu_over(**second, {{"Second"}});
    if (note->what == "open second") {
      WindowSettings settings;
      settings.size = {200, 200};
      // The id comes back together with the task, so it can be stored before the runtime has
      // opened the window.
      auto [id, open] = window::open(settings);
      *second = id;
      return Task<Msg>(open);
    }
    if (note->what == "close second" && *second) return Task<Msg>(window::close(**second));
    return {};
  };
}

class PopupMenu : public ::testing::Test {
 protected:
  // Declared before app because members are initialised in order and app's set-up copies this
  // pointer.
  std::shared_ptr<std::optional<WindowId>> second = std::make_shared<std::optional<WindowId>>();
  App app{menu_buttons, {200, 200}, [second = second](AppState& s) { answer_with_menus(s, second); }};

  // Presses the middle of the widget as it is laid out in that window, the main one by default.
  // Both the window's layout and the id have to exist, since neither lookup is checked.
  void right_click(const std::string& id, std::optional<WindowId> window = {}) {
    const WindowId w = window.value_or(app.window());
    app.host().right_click(w, app.core().layout(w)->find_id(id)->bounds.center());
  }
};

TEST_F(PopupMenu, ReachesTheHostAsGivenAndTheChosenItemsMessageArrives) {
  right_click("menu");
  const auto& menu = app.host().open_menu();
  ASSERT_TRUE(menu.has_value());
  EXPECT_EQ(menu->window, app.window());
  EXPECT_EQ(menu->items, kItems);  // labels, the separator and the disabled item as given
  EXPECT_TRUE(picks(app.state()).empty());

  app.host().choose_menu_item(4);
  EXPECT_EQ(picks(app.state()), (std::vector<std::string>{"item 4"}));
  EXPECT_FALSE(app.host().open_menu().has_value());
}

// All cases share one app, so each right click after the first also shows that the closing before
// it made room for a new menu.
TEST_F(PopupMenu, ClosingWithoutAChoosableItemSendsNothing) {
  const struct {
    const char* what;
    std::optional<std::size_t> chosen;
  } cases[] = {
      {"dismissed", std::nullopt},
      {"a separator", 2},
      {"a disabled item", 3},
      {"past the last item", 5},
  };
  for (const auto& c : cases) {
    right_click("menu");
    ASSERT_TRUE(app.host().open_menu().has_value()) << c.what;
    if (c.chosen) {
      app.host().choose_menu_item(*c.chosen);
    } else {
      app.host().dismiss_menu();
    }
    EXPECT_FALSE(app.host().open_menu().has_value()) << c.what;
    EXPECT_TRUE(picks(app.state()).empty()) << c.what;
  }
}

TEST_F(PopupMenu, ASecondRequestWhileOneIsOpenIsDropped) {
  right_click("menu");
  ASSERT_TRUE(app.host().open_menu().has_value());
  app.host().click(app.window(), app.center("open-second"));
  right_click("menu-second", *second);
  ASSERT_TRUE(app.host().open_menu().has_value());
  // Window and items together tell the first menu from the second window's, which has the single
  // item "Second".
  EXPECT_EQ(app.host().open_menu()->window, app.window());
  EXPECT_EQ(app.host().open_menu()->items, kItems);
  app.host().choose_menu_item(0);
  EXPECT_EQ(picks(app.state()), (std::vector<std::string>{"item 0"}));
  // Closed, the next request opens.
  right_click("menu-second", *second);
  ASSERT_TRUE(app.host().open_menu().has_value());
  EXPECT_EQ(app.host().open_menu()->window, **second);
}

// The id is copied out while the window is open, so the late answer can still name it after the
// close.
TEST_F(PopupMenu, AWindowThatClosesTakesItsMenuAlong) {
  app.host().click(app.window(), app.center("open-second"));
  const WindowId other = **second;
  right_click("menu-second", other);
  ASSERT_TRUE(app.host().open_menu().has_value());
  app.host().click(app.window(), app.center("close-second"));
  EXPECT_FALSE(app.host().open_menu().has_value());
  // A late answer from the gone window sends nothing, and menus open again.
  app.host().send({other, MenuClosed{0}});
  // Index 0 was a choosable item of that menu, so the silence is not owed to the item.
  EXPECT_TRUE(picks(app.state()).empty());
  right_click("menu");
  ASSERT_TRUE(app.host().open_menu().has_value());
  EXPECT_EQ(app.host().open_menu()->window, app.window());
}

// Every ampersand is doubled, since a native menu takes a single one as the mark of an access key.
// A pair already in the label is not taken as escaped: "&&" becomes four.
TEST(MenuLabel, ShowsAmpersandsAsThemselves) {
  const struct {
    const char* label;
    const char* shown;
  } cases[] = {
      {"Rename", "Rename"},
      {"Take out A&B.exe", "Take out A&&B.exe"},
      {"&&", "&&&&"},
      {"&Ünïcödé&", "&&Ünïcödé&&"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(literal_menu_label(c.label), c.shown) << c.label;
}

}  // namespace
}  // namespace tessaron::ui

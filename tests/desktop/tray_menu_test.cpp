// The tray's menu as data and which notifications open it. The items as the
// system shows them are checked on the real menu by the Wine tray test.
#include "desktop/tray_menu.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace tessaron {
namespace {

TEST(TrayMenu, TheToggleIsCheckedExactlyWhileTheShelfIsShown) {
  for (const bool shown : {true, false}) {
    const auto items = tray_menu_items(shown);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].checked, shown);
    for (std::size_t i = 1; i < items.size(); ++i) EXPECT_FALSE(items[i].checked) << i;
  }
}

TEST(TrayMenu, EachItemGivesItsCommandAndNothingElseDoes) {
  struct Choice {
    std::uint32_t id;
    std::optional<TrayCommand> command;
  };
  const Choice choices[] = {
      {kToggleShelfItem, TrayCommand::ToggleShelf},
      {kOpenConfigItem, TrayCommand::OpenConfig},
      {kQuitItem, TrayCommand::Quit},
      {1000, std::nullopt},  // not an item of ours
      {0, std::nullopt},     // a separator's id
  };
  for (const auto& choice : choices) EXPECT_EQ(tray_command(choice.id), choice.command) << choice.id;
}

TEST(TrayMenu, ARightClickOpensTheMenuOnceAndOtherMouseActivityNever) {
  // What the icon reports, in the classic scheme, for what the person does.
  constexpr std::uint32_t move = 0x0200, left_down = 0x0201, left_up = 0x0202, right_down = 0x0204, right_up = 0x0205;
  struct Case {
    const char* what;
    std::vector<std::uint32_t> reported;
    int menus;
  };
  const Case cases[] = {
      {"a right click", {right_down, right_up}, 1},
      {"the pointer passing over", {move, move}, 0},
      {"a left click", {left_down, left_up}, 0},
      {"a right press dragged off the icon", {right_down, move}, 0},
  };
  for (const auto& c : cases) {
    int menus = 0;
    for (const auto message : c.reported) menus += opens_tray_menu(message) ? 1 : 0;
    EXPECT_EQ(menus, c.menus) << c.what;
  }
}

}  // namespace
}  // namespace tessaron

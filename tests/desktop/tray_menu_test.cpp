// What the tray thread keeps between menus. The items themselves (texts, ids,
// separators, the first check mark) are checked on the real menu by the Wine
// tray test.
#include "desktop/tray_menu.h"

#include <gtest/gtest.h>

#include <iterator>

namespace tessaron {
namespace {

TEST(TrayMenu, EachChoiceGivesItsCommandAndOnlyTheToggleFlipsTheMark) {
  struct Choice {
    std::uint32_t id;
    std::optional<TrayCommand> command;
    bool checked_after;
  };
  const Choice choices[] = {
      {kOpenConfigItem, TrayCommand::OpenConfig, true},
      {kToggleShelfItem, TrayCommand::ToggleShelf, false},
      {kQuitItem, TrayCommand::Quit, false},
      {1000, std::nullopt, false},  // not an item of ours
      {0, std::nullopt, false},     // a separator's id
      {kToggleShelfItem, TrayCommand::ToggleShelf, true},
      {kOpenConfigItem, TrayCommand::OpenConfig, true},
  };
  TrayMenuState state;
  for (std::size_t i = 0; i < std::size(choices); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(state.choose(choices[i].id), choices[i].command);
    EXPECT_EQ(state.shown(), choices[i].checked_after);
    EXPECT_EQ(state.items()[0].checked, choices[i].checked_after);
  }
}

}  // namespace
}  // namespace tessaron

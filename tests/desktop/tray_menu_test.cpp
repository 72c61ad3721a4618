#include "desktop/tray_menu.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

TEST(TrayMenu, FiveEntriesWithSeparatorsAndACheckedToggle) {
  const TrayMenuState state;
  const std::vector<TrayMenuItem> expected{
      {1001, u"Toggle Shelf", false, true},   {0, u"", true, false},
      {1002, u"Open Config", false, false},   {0, u"", true, false},
      {1003, u"Quit Tessaron", false, false},
  };
  EXPECT_EQ(state.items(), expected);
}

TEST(TrayMenu, ChoosingMapsIdsToCommands) {
  TrayMenuState state;
  EXPECT_EQ(state.choose(1002), TrayCommand::OpenConfig);
  EXPECT_EQ(state.choose(1003), TrayCommand::Quit);
  EXPECT_EQ(state.choose(1000), std::nullopt);
  EXPECT_EQ(state.choose(0), std::nullopt);
  EXPECT_TRUE(state.shown());  // only the toggle flips the mark
  EXPECT_EQ(static_cast<int>(TrayCommand::ToggleShelf), 0);
  EXPECT_EQ(static_cast<int>(TrayCommand::Quit), 2);
}

TEST(TrayMenu, ToggleFlipsTheCheckMarkEachTime) {
  TrayMenuState state;
  EXPECT_EQ(state.choose(1001), TrayCommand::ToggleShelf);
  EXPECT_FALSE(state.items()[0].checked);
  EXPECT_EQ(state.choose(1001), TrayCommand::ToggleShelf);
  EXPECT_TRUE(state.items()[0].checked);
}

}  // namespace
}  // namespace tessaron

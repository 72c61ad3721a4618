/*
 * Checks the text forms of the dock edge in both directions. The first test feeds spellings to the
 * parser and expects left for text that names no edge; the second turns the three edges into
 * config and display texts and parses both again, so a spelling changed on one side alone fails.
 */
#include "config/dock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaron {
namespace {

TEST(DockPositionText, ReadsAnyCaseAndFallsBackToLeft) {
  struct Case {
    std::string text;
    DockPosition dock;
  };
  // Only letter case is forgiven. Spaces are not trimmed, so " top" falls back to Left just as
  // "bottom" and the empty text do.
  const std::vector<Case> cases = {
      {"left", DockPosition::Left},   {"Left", DockPosition::Left},   {"RIGHT", DockPosition::Right},
      {"right", DockPosition::Right}, {"top", DockPosition::Top},     {"Top", DockPosition::Top},
      {"tOp", DockPosition::Top},     {" top", DockPosition::Left},   {"top ", DockPosition::Left},
      {"", DockPosition::Left},       {"bottom", DockPosition::Left},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_dock_position(c.text), c.dock) << '"' << c.text << '"';
}

TEST(DockPositionText, WrittenTextReadsBackAsTheSameEdge) {
  struct Case {
    DockPosition dock;
    std::string_view config_text;
    std::string_view display_name;
  };
  const std::vector<Case> cases = {
      {DockPosition::Left, "left", "Left"},
      {DockPosition::Right, "right", "Right"},
      {DockPosition::Top, "top", "Top"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dock_config_text(c.dock), c.config_text);
    EXPECT_EQ(dock_display_name(c.dock), c.display_name);
    EXPECT_EQ(parse_dock_position(dock_config_text(c.dock)), c.dock);
    // "Right" reads back as well as "right" because the parser ignores case.
    EXPECT_EQ(parse_dock_position(dock_display_name(c.dock)), c.dock);
  }
}

}  // namespace
}  // namespace tessaron

/*
 * Checks the shelf's size and position arithmetic against tables of worked numbers, with no window
 * opened. Most tests build a ShelfGeometry through the geometry helper, pass it to the functions
 * under test and compare the result with a row's expected value. The strip width comes first
 * because the centred positions and capped sizes in later tests are derived from it. The scale
 * tests fill ShelfGeometry directly, since the helper takes no scale. No test leaves state behind
 * for another.
 */
#include "shelf/geometry.h"

#include <gtest/gtest.h>

#include "float_compare.h"

#include <string>
#include <vector>

namespace tessaron::shelf {
namespace {

using testing::same;

// The origin is zero, so expected positions on this monitor are plain offsets. A forgotten monitor
// origin would not show here, which is why some rows use a displaced monitor.
constexpr Rect kFullHd{0, 0, 1920, 1080};

ShelfGeometry geometry(DockPosition dock, std::uint32_t shelf_width = 200, bool icon_only = false,
                       std::size_t groups = 0, bool expanded = false, Rect monitor = kFullHd) {
  // The values go in by position, so they must follow the member order of ShelfGeometry. The scale
  // is left at its default, and the unscaled expected numbers depend on that.
  return {monitor, dock, shelf_width, icon_only, groups, expanded};
}

TEST(TopStripWidth, NormalAndIconOnly) {
  struct Case {
    std::uint32_t shelf_width;
    bool icon_only;
    std::size_t groups;
    float width;
  };
  const std::vector<Case> cases = {
      {200, false, 5, 1268},                       // card 240: 244 * 5 + 48
      {200, false, 0, 200},  {50, false, 1, 200},  // card 120: 172 below the minimum
      {400, false, 1, 352},                        // card capped at 300
      {200, true, 3, 153},   {200, true, 1, 60},
      {200, true, 0, 60},    {200, false, 40, 9808},  // uncapped by the monitor
  };
  for (const auto& c : cases) {
    // The group count is a separate argument here; the geometry's own count stays 0 and must not
    // affect the result.
    EXPECT_FLOAT_EQ(top_strip_width(geometry(DockPosition::Top, c.shelf_width, c.icon_only), c.groups), c.width)
        << c.shelf_width << " " << c.icon_only << " " << c.groups;
  }
  // The card is 1.2 times the shelf width, held between 120 and 300: 400 would give 480 and 50
  // would give 60.
  EXPECT_FLOAT_EQ(top_card_width(400), 300);
  EXPECT_FLOAT_EQ(top_card_width(50), 120);
}

// Hidden means moved out by one thickness past the docked edge. On the right, 1920 - 200 = 1720 is
// shown and 1920 + 200 = 2120 is hidden; icon-only uses 50 instead. A strip wider than its monitor
// starts at the monitor's left edge rather than at a negative offset.
TEST(Positions, ShownAndHiddenPerDock) {
  struct Case {
    const char* name;
    ShelfGeometry g;
    ui::Point shown;
    ui::Point hidden;
  };
  const std::vector<Case> cases = {
      {"left", geometry(DockPosition::Left), {0, 0}, {-200, 0}},
      {"right", geometry(DockPosition::Right), {1720, 0}, {2120, 0}},
      {"right icon-only", geometry(DockPosition::Right, 200, true), {1870, 0}, {1970, 0}},
      {"left on a monitor left of the primary",
       geometry(DockPosition::Left, 200, false, 0, false, {-1920, -200, 1920, 1080}),
       {-1920, -200},
       {-2120, -200}},
      {"top expanded", geometry(DockPosition::Top, 200, false, 3, true), {0, 0}, {0, -200}},
      // 244 * 3 + 48 = 780 wide, centred.
      {"top collapsed", geometry(DockPosition::Top, 200, false, 3), {570, 0}, {570, -200}},
      {"top collapsed icon-only", geometry(DockPosition::Top, 200, true, 3), {883.5f, 0}, {883.5f, -50}},
      {"top strip wider than the monitor",
       geometry(DockPosition::Top, 200, false, 40, false, {100, 50, 1920, 1080}),
       {100, 50},
       {100, -150}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(same(shown_position(c.g), c.shown)) << c.name;
    EXPECT_TRUE(same(hidden_position(c.g), c.hidden)) << c.name;
  }
}

TEST(Sizes, DockedSizeUsesShelfWidthEvenInIconOnlyMode) {
  EXPECT_TRUE(same(docked_size(geometry(DockPosition::Left, 200, true)), ui::Size{200, 1080}));
  EXPECT_TRUE(same(docked_size(geometry(DockPosition::Top, 180, true)), ui::Size{1920, 180}));
}

// Only icon-only mode while collapsed gives the small size. In normal mode the full docked size is
// expected even with expanded false, so a top shelf gets 1920 and not the 780 of its three-card
// strip.
TEST(Sizes, ByGroupClickSituation) {
  struct Case {
    const char* name;
    ShelfGeometry g;
    ui::Size size;
  };
  const std::vector<Case> cases = {
      {"side, normal", geometry(DockPosition::Right, 200, false, 3, false), {200, 1080}},
      {"side, icon-only, collapsed", geometry(DockPosition::Right, 200, true, 3, false), {50, 1080}},
      {"side, icon-only, expanded", geometry(DockPosition::Left, 200, true, 3, true), {200, 1080}},
      {"top, normal", geometry(DockPosition::Top, 200, false, 3, false), {1920, 200}},
      {"top, icon-only, collapsed", geometry(DockPosition::Top, 200, true, 3, false), {153, 50}},
      {"top, icon-only, collapsed, one group", geometry(DockPosition::Top, 200, true, 1, false), {60, 50}},
      {"top, icon-only, expanded", geometry(DockPosition::Top, 200, true, 3, true), {1920, 200}},
  };
  for (const auto& c : cases) EXPECT_TRUE(same(size_after_group_click(c.g), c.size)) << c.name;
}

TEST(Sizes, TopStripIsCappedByTheMonitor) {
  EXPECT_TRUE(same(top_strip_size(geometry(DockPosition::Top, 200, false, 5)), ui::Size{1268, 200}));
  // Nine cards need 244 * 9 + 48 = 2244, more than the monitor's 1920. The cap belongs to this
  // function, as top_strip_width itself goes past the monitor.
  EXPECT_TRUE(same(top_strip_size(geometry(DockPosition::Top, 200, false, 9)), ui::Size{1920, 200}));
  EXPECT_TRUE(same(top_strip_size(geometry(DockPosition::Top, 200, true, 3)), ui::Size{153, 50}));
}

// No groups are known at this point, so a top shelf starts at its minimum strip: 200 wide at (1920
// - 200) / 2 = 860, or 60 wide at 930 when icon-only. On the 150-wide monitor the 200 is cut to
// 150 and starts at the monitor's own x, 10.
TEST(InitialWindowRect, PerDockAndAutoHide) {
  struct Case {
    const char* name;
    std::string dock;
    bool icon_only;
    bool auto_hide;
    Rect monitor;
    ui::Rectangle rect;
  };
  const std::vector<Case> cases = {
      {"left", "left", false, false, kFullHd, {0, 0, 200, 1080}},
      {"left, auto-hide: fully off-screen", "left", false, true, kFullHd, {-200, 0, 200, 1080}},
      {"right", "right", false, false, kFullHd, {1720, 0, 200, 1080}},
      {"right, auto-hide", "right", false, true, kFullHd, {2120, 0, 200, 1080}},
      {"right, icon-only, auto-hide", "right", true, true, kFullHd, {1970, 0, 50, 1080}},
      {"top", "top", false, false, kFullHd, {860, 0, 200, 200}},
      {"top, auto-hide", "top", false, true, kFullHd, {860, -200, 200, 200}},
      {"top, icon-only", "top", true, false, kFullHd, {930, 0, 60, 50}},
      {"top on a narrow monitor", "top", false, false, {10, 20, 150, 600}, {10, 20, 150, 200}},
  };
  for (const auto& c : cases) {
    // The shelf width is not set, so the expected rectangles rely on the configuration's default
    // being 200.
    AppConfig config;
    config.dock_position = c.dock;
    config.icon_only_mode = c.icon_only;
    config.auto_hide = c.auto_hide;
    EXPECT_TRUE(same(initial_window_rect(config, c.monitor, parse_dock_position(c.dock)), c.rect)) << c.name;
  }
}

}  // namespace
}  // namespace tessaron::shelf

namespace tessaron::shelf {
namespace {

using testing::same;

// The configuration's sizes are layout units: at 120, 144 and 192 DPI the
// shelf is 1.25, 1.5 and 2 times as many pixels, on a monitor measured in pixels.
TEST(Scale, SizesAreLayoutUnitsTimesTheMonitorsScale) {
  struct Case {
    float scale;
    float side_width;     // a left dock of width 200
    float icon_only;      // its icon-only thickness
    float strip;          // the top strip of three groups
    float right_shown_x;  // a right dock's left edge on the 2560-wide monitor
  };
  const Case cases[] = {
      {1.0f, 200, 50, 780, 2360},
      {1.25f, 250, 62.5f, 975, 2310},
      {1.5f, 300, 75, 1170, 2260},
      {2.0f, 400, 100, 1560, 2160},
  };
  const Rect monitor{0, 0, 2560, 1440};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    ShelfGeometry left{monitor, DockPosition::Left, 200, false, 0, false, c.scale};
    EXPECT_TRUE(same(docked_size(left), ui::Size{c.side_width, 1440}));
    // From here on the same geometry is icon-only, so the full-width check above has to come
    // first.
    left.icon_only = true;
    EXPECT_FLOAT_EQ(thickness(left), c.icon_only);
    EXPECT_FLOAT_EQ(hidden_position(left).x, -c.icon_only);

    const ShelfGeometry top{monitor, DockPosition::Top, 200, false, 3, false, c.scale};
    EXPECT_TRUE(same(resting_size(top), ui::Size{c.strip, c.side_width}));
    // Centring uses the scaled strip on the unscaled monitor: at 1.5 that is (2560 - 1170) / 2 =
    // 695.
    EXPECT_FLOAT_EQ(shown_position(top).x, (2560 - c.strip) / 2);

    const ShelfGeometry right{monitor, DockPosition::Right, 200, false, 0, false, c.scale};
    EXPECT_FLOAT_EQ(shown_position(right).x, c.right_shown_x);

    AppConfig config;
    EXPECT_TRUE(
        same(initial_window_rect(config, monitor, DockPosition::Left, c.scale).size(), ui::Size{c.side_width, 1440}));
  }
}

// A strip wider than the monitor in pixels is capped by the monitor, whatever the scale.
TEST(Scale, TheTopStripStillFitsTheMonitor) {
  // Six cards take 244 * 6 + 48 = 1512 units, 3024 pixels at scale 2, so the width is cut to 1280.
  // The height has room and simply doubles from 200 to 400.
  const ShelfGeometry top{{0, 0, 1280, 1024}, DockPosition::Top, 200, false, 6, false, 2.0f};
  EXPECT_TRUE(same(top_strip_size(top), ui::Size{1280, 400}));
}

}  // namespace
}  // namespace tessaron::shelf

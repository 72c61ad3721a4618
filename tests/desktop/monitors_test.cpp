/*
 * Checks how monitors are listed, numbered and chosen as the target to dock on. The readable
 * monitors are sorted by x and then y, and their position in that order is the index a numbered
 * setting refers to. The choice is either one monitor, by number or as the primary, or the
 * bounding box of them all, which carries index 99. Each test first sets the fake desktop's
 * monitors and then compares whole MonitorInfo values, including the mark for the primary monitor.
 */
#include <gtest/gtest.h>

#include "core/log.h"
#include "desktop/monitors.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

class Monitors : public ::testing::Test {
 protected:
  // Replaces the previous list, so a loop can call it once per case. An empty optional stands for
  // a monitor whose rectangle cannot be read.
  void given(std::vector<std::optional<Rect>> monitors) { desktop.set_monitors(std::move(monitors)); }

  FakeDesktop desktop;
};

TEST_F(Monitors, SortedByXThenYAndNumbered) {
  // Four monitors go in and three come out: the unreadable one is left out and takes no number.
  // Both monitors at x = 0 are ordered by y, so -1080 comes first, and the one at the origin is
  // marked primary.
  given({Rect{1920, 0, 2560, 1440}, Rect{0, 0, 1920, 1080}, Rect{0, -1080, 1920, 1080}, std::nullopt});
  EXPECT_EQ(enumerate_monitors(desktop),
            (std::vector<MonitorInfo>{
                {0, 0, -1080, 1920, 1080}, {1, 0, 0, 1920, 1080, kBaseDpi, true}, {2, 1920, 0, 2560, 1440}}));
}

TEST_F(Monitors, ByIndexClampsToTheLastMonitor) {
  given({Rect{1920, 0, 2560, 1440}, Rect{0, 0, 1920, 1080}});
  EXPECT_EQ(monitor_by_index(desktop, 0), (MonitorInfo{0, 0, 0, 1920, 1080, kBaseDpi, true}));
  EXPECT_EQ(monitor_by_index(desktop, 1), (MonitorInfo{1, 1920, 0, 2560, 1440}));
  EXPECT_EQ(monitor_by_index(desktop, 5), (MonitorInfo{1, 1920, 0, 2560, 1440}));
}

TEST_F(Monitors, NoReadableMonitorGivesTheFallback) {
  given({std::nullopt});
  // The fallback is 1920 x 1080 at the origin with index 0, whatever index was asked for, and it
  // is not marked primary.
  EXPECT_EQ(monitor_by_index(desktop, 3), (MonitorInfo{0, 0, 0, 1920, 1080}));
  EXPECT_EQ(spanned_monitor(desktop), (MonitorInfo{0, 0, 0, 1920, 1080}));
}

TEST_F(Monitors, SpanIsTheBoundingBoxOfTwoOrMore) {
  struct Case {
    std::vector<std::optional<Rect>> monitors;
    MonitorInfo span;
  };
  // The third case by numbers: the right edge is 1920 + 1280 = 3200, the top is -1080 and the
  // bottom is 200 + 1024 = 1224, which gives a height of 2304.
  const Case cases[] = {
      {{Rect{-1920, 0, 1920, 1080}, Rect{0, 0, 2560, 1440}}, {99, -1920, 0, 4480, 1440}},
      {{Rect{0, 0, 1920, 1080}, Rect{1920, 0, 2560, 1440}}, {99, 0, 0, 4480, 1440}},
      {{Rect{0, 0, 1920, 1080}, Rect{0, -1080, 1920, 1080}, Rect{1920, 200, 1280, 1024}}, {99, 0, -1080, 3200, 2304}},
      {{Rect{100, 50, 1920, 1080}}, {0, 100, 50, 1920, 1080}},  // one monitor: itself, index 0
  };
  for (const auto& c : cases) {
    given(c.monitors);
    EXPECT_EQ(spanned_monitor(desktop), c.span);
  }
}

TEST_F(Monitors, TargetChoiceSpansOnlyForExactlyTop) {
  given({Rect{0, 0, 1920, 1080}, Rect{1920, 0, 2560, 1440}});
  struct Case {
    bool span;
    std::string dock;
    MonitorSetting monitor;
    MonitorInfo target;
  };
  // Spanning needs both the flag and the dock text "top" in lower case; "Top" falls back to the
  // monitor setting. Number 7 is clamped to the last monitor, index 1.
  const Case cases[] = {
      {true, "top", MonitorSetting::numbered(0), {99, 0, 0, 4480, 1440}},
      {true, "Top", MonitorSetting::numbered(0), {0, 0, 0, 1920, 1080, kBaseDpi, true}},
      {true, "left", MonitorSetting::numbered(1), {1, 1920, 0, 2560, 1440}},
      {false, "top", MonitorSetting::numbered(7), {1, 1920, 0, 2560, 1440}},
      {true, "left", MonitorSetting::primary(), {0, 0, 0, 1920, 1080, kBaseDpi, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(choose_target_monitor(desktop, c.span, c.dock, c.monitor), c.target) << c.dock;
}

TEST_F(Monitors, TargetChoiceFromTheConfiguration) {
  given({Rect{0, 0, 1920, 1080}, Rect{1920, 0, 2560, 1440}});
  AppConfig config;
  config.span_monitors = true;
  config.dock_position = "top";
  // The numbered or primary setting plays no part while the span applies; 99 is the index of the
  // spanned area.
  EXPECT_EQ(choose_target_monitor(desktop, config).index, 99u);
  config.dock_position = "Top";
  config.monitor = MonitorSetting::numbered(1);
  EXPECT_EQ(choose_target_monitor(desktop, config), (MonitorInfo{1, 1920, 0, 2560, 1440}));
}

// A laptop (the primary monitor, at the origin) to the right of an external
// monitor is monitor 1: "primary" docks on it, a number on the monitor it counts.
TEST_F(Monitors, ThePrimaryMonitorNeedNotBeTheLeftmost) {
  given({Rect{0, 0, 2560, 1600}, Rect{-1920, 0, 1920, 1080}});
  const MonitorInfo external{0, -1920, 0, 1920, 1080};
  const MonitorInfo laptop{1, 0, 0, 2560, 1600, kBaseDpi, true};
  const struct {
    MonitorSetting setting;
    MonitorInfo target;
  } cases[] = {
      {MonitorSetting::primary(), laptop},
      {MonitorSetting::numbered(0), external},
      {MonitorSetting::numbered(1), laptop},
  };
  AppConfig config;
  // A default configuration picks the primary monitor, not monitor 0, which here is the external
  // one.
  EXPECT_EQ(choose_target_monitor(desktop, config), laptop) << "the default";
  for (const auto& c : cases) {
    config.monitor = c.setting;
    EXPECT_EQ(choose_target_monitor(desktop, config), c.target) << monitor_form_text(c.setting);
  }
}

TEST_F(Monitors, WithoutAMarkedPrimaryThePrimaryIsMonitorZero) {
  const struct {
    std::vector<MonitorInfo> sorted;
    std::uint32_t primary;
  } cases[] = {
      {{{0, -1920, 0, 1920, 1080}, {1, 0, 0, 1920, 1080, kBaseDpi, true}}, 1},
      {{{0, 0, 0, 1920, 1080}, {1, 1920, 0, 1920, 1080}}, 0},
      {{}, 0},  // the fallback monitor
  };
  // Without a mark the first entry is taken, and an empty list is allowed: it gives the fallback
  // monitor, whose index is 0.
  for (const auto& c : cases) EXPECT_EQ(primary_monitor(c.sorted).index, c.primary);
}

TEST_F(Monitors, TargetChoiceIsLogged) {
  given({Rect{0, 0, 1920, 1080}});
  // The capture has to exist before the choice is made, or the message would not be collected.
  log::Capture capture;
  // With one monitor the span is that monitor itself, so the log shows its index 0, neither 99 nor
  // the 3 asked for.
  EXPECT_EQ(choose_target_monitor(desktop, true, "top", MonitorSetting::numbered(3)),
            (MonitorInfo{0, 0, 0, 1920, 1080, kBaseDpi, true}));
  EXPECT_EQ(capture.messages(),
            (std::vector<std::string>{"tessaron: Target monitor monitor_index=0 x=0 y=0 width=1920 height=1080"}));
}

}  // namespace
}  // namespace tessaron

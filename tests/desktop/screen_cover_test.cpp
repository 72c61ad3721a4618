// What lies over a window on the screen: the shelf's strip, cut from the
// picture, and other programs' windows above it, which make the screen's
// picture someone else's.
#include "desktop/screen_cover.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

TEST(BesideShelf, CutsTheStripUnderTheShelfAlongTheSideThatLeavesMost) {
  // Rectangles are x, y, width, height. With the shelf in the middle, at columns 300 to 499 of a
  // window 1000 wide, 300 columns are free on the left and 500 on the right, so the right part is
  // kept. An empty result means that nothing of the window is left to show.
  const struct {
    const char* what;
    Rect window;
    std::optional<Rect> shelf;
    std::optional<Rect> kept;
  } cases[] = {
      {"no shelf", {0, 0, 800, 600}, std::nullopt, Rect{0, 0, 800, 600}},
      {"apart", {300, 0, 800, 600}, Rect{0, 0, 200, 1080}, Rect{300, 0, 800, 600}},
      {"touching edges only", {200, 0, 800, 600}, Rect{0, 0, 200, 1080}, Rect{200, 0, 800, 600}},
      {"at the left edge, under a left dock", {0, 50, 800, 600}, Rect{0, 0, 200, 1080}, Rect{200, 50, 600, 600}},
      {"at the right edge, under a right dock", {1500, 0, 420, 300}, Rect{1720, 0, 200, 1080}, Rect{1500, 0, 220, 300}},
      {"at the top, under a top strip", {100, 0, 800, 600}, Rect{0, 0, 1920, 120}, Rect{100, 120, 800, 480}},
      {"the shelf in the middle: the larger side", {0, 0, 1000, 600}, Rect{300, 0, 200, 1080}, Rect{500, 0, 500, 600}},
      {"wholly under the shelf", {10, 10, 100, 100}, Rect{0, 0, 200, 1080}, std::nullopt},
      {"no area", {10, 10, 0, 100}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(beside_shelf(c.window, c.shelf), c.kept) << c.what;
}

TEST(Overlaps, SharedPixelsOnlyAndNoOverflowFarAway) {
  EXPECT_TRUE(overlaps({0, 0, 10, 10}, {9, 9, 10, 10}));
  // The right and bottom edges are exclusive: a window ending at 10 and one starting at 10 share
  // no pixel. A rectangle of zero width, as in the next line, has no pixel to share.
  EXPECT_FALSE(overlaps({0, 0, 10, 10}, {10, 0, 10, 10}));
  EXPECT_FALSE(overlaps({0, 0, 10, 10}, {0, 0, 0, 10}));
  // The right edge would be 2147485000, more than a signed 32-bit integer holds, so the sum needs
  // a wider type.
  EXPECT_FALSE(overlaps({2147483000, 0, 2000, 10}, {-10, 0, 5, 10}));
  EXPECT_TRUE(overlaps({2147483000, 0, 600, 10}, {2147483500, 5, 40, 10}));
}

class Cover : public ::testing::Test {
 protected:
  // Windows of this process are ours and do not count as cover.
  static constexpr ProcessId kOwn = 4242;
  static constexpr ProcessId kOther = 7;

  Cover() { desktop.set_current_process(kOwn); }

  // Windows are added top of the z-order first.
  WindowHandle add(Rect rect, ProcessId pid = kOther) {
    FakeWindow window;
    window.rect = rect;
    window.pid = pid;
    return desktop.add_window(window);
  }

  FakeDesktop desktop;
};

TEST_F(Cover, OnlyShownWindowsOfOtherProgramsAboveAndOverlappingCover) {
  const Rect target{400, 300, 400, 300};
  // The target takes columns 400 to 799 and rows 300 to 599. The first window reaches into its
  // lower right corner; the second starts at column 800 and only touches it. When the cloaked
  // state cannot be read, the window counts as shown, so doubt leads to "covered".
  const struct {
    const char* what;
    Rect above;
    ProcessId pid;
    std::function<void(FakeWindow&)> state;
    bool covered;
  } cases[] = {
      {"overlapping", {700, 500, 300, 300}, kOther, [](FakeWindow&) {}, true},
      {"beside it", {800, 300, 300, 300}, kOther, [](FakeWindow&) {}, false},
      {"ours (the shelf, the settings window)", {300, 200, 800, 800}, kOwn, [](FakeWindow&) {}, false},
      {"hidden", {300, 200, 800, 800}, kOther, [](FakeWindow& w) { w.visible = false; }, false},
      {"minimised", {300, 200, 800, 800}, kOther, [](FakeWindow& w) { w.minimized = true; }, false},
      {"cloaked", {300, 200, 800, 800}, kOther, [](FakeWindow& w) { w.cloaked = 2; }, false},
      {"cloaked cannot be read", {300, 200, 800, 800}, kOther, [](FakeWindow& w) { w.cloaked = std::nullopt; }, true},
  };
  for (const auto& c : cases) {
    // A fresh desktop for each case, since windows left over from earlier cases would cover the
    // target as well.
    FakeDesktop fresh;
    fresh.set_current_process(kOwn);
    FakeWindow above;
    above.rect = c.above;
    above.pid = c.pid;
    c.state(above);
    // Added before the target, which puts it above the target in the z-order.
    fresh.add_window(above);
    FakeWindow window;
    window.rect = target;
    window.pid = kOther;
    // The target belongs to another program too, yet it must not count as its own cover.
    const auto handle = fresh.add_window(window);
    // A window below it never covers it.
    FakeWindow below;
    below.rect = {0, 0, 1920, 1080};
    fresh.add_window(below);
    ScreenCover cover(fresh);
    EXPECT_EQ(cover.covered(handle, target), c.covered) << c.what;
  }
}

TEST_F(Cover, ThePassAsksTheZOrderOnceAndEachWindowAboveOnce) {
  const auto top = add({0, 0, 100, 100});
  const auto middle = add({500, 500, 100, 100});
  const auto bottom = add({900, 900, 100, 100});
  ScreenCover cover(desktop);
  // Asking about the lowest window first makes the pass look at both windows above it and remember
  // their answers.
  EXPECT_FALSE(cover.covered(bottom, {900, 900, 100, 100}));
  // The answers were remembered: a change now is not seen within the same pass.
  desktop.window(top).rect = {900, 900, 100, 100};
  EXPECT_FALSE(cover.covered(bottom, {900, 900, 100, 100}));
  // The same pass also answers for a window further up, where only the top one matters.
  EXPECT_FALSE(cover.covered(middle, {500, 500, 100, 100}));
  // A new pass sees it.
  EXPECT_TRUE(ScreenCover(desktop).covered(bottom, {900, 900, 100, 100}));
  // A window the z-order does not hold (gone meanwhile) counts as covered.
  EXPECT_TRUE(ScreenCover(desktop).covered(0x5EED, {0, 0, 10, 10}));
}

}  // namespace
}  // namespace tessaron

/*
 * Checks two questions asked of the desktop: whether the foreground window fills the monitor the
 * shelf is on, and which of the process's own windows is the shelf. Each test builds its own fake
 * desktop, sets up monitors, windows and the foreground or current process, then asks. Anything
 * that cannot be read or found must answer false or nothing.
 */
#include <gtest/gtest.h>

#include "desktop/fullscreen.h"
#include "desktop/shelf_window.h"
#include "desktop_fixture.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

TEST(FullScreen, OnlyAWindowCoveringTheShelfsWholeMonitorCounts) {
  struct Case {
    const char* what;
    Rect window;
    Rect shelf_monitor;
    bool fullscreen;
  };
  // The window has to match a monitor's rectangle exactly, and that monitor has to be one the
  // shelf is on. The spanning shelf is 1920 + 2560 = 4480 wide, so the second monitor lies inside
  // it.
  const Case cases[] = {
      {"covers the shelf's monitor", kPrimary, kPrimary, true},
      {"covers the other monitor", kSecond, kPrimary, false},
      {"covers the shelf's second monitor", kSecond, kSecond, true},
      // A shelf spanning both at the top steps aside for either.
      {"covers one of the spanned monitors", kSecond, {0, 0, 4480, 1440}, true},
      {"the work area only", {0, 0, 1920, 1040}, kPrimary, false},
      {"one pixel off", {1, 0, 1920, 1080}, kPrimary, false},
      {"larger than the monitor", {-8, -8, 1936, 1096}, kPrimary, false},
      {"maximised-looking small window", {0, 0, 800, 600}, kPrimary, false},
  };
  for (const auto& c : cases) {
    FakeDesktop desktop;
    desktop.set_monitors({kPrimary, kSecond});
    FakeWindow window;
    window.rect = c.window;
    desktop.set_foreground(desktop.add_window(window));
    // One fake serves as both sources the check reads from, hence the same argument twice.
    EXPECT_EQ(fullscreen_on(desktop, desktop, c.shelf_monitor), c.fullscreen) << c.what;
  }
}

TEST(FullScreen, TheDesktopInTheForegroundIsNoFullScreenProgram) {
  FakeDesktop desktop;
  desktop.set_monitors({Rect{0, 0, 1920, 1080}});
  FakeWindow wallpaper;
  wallpaper.rect = {0, 0, 1920, 1080};
  wallpaper.desktop = true;
  desktop.set_foreground(desktop.add_window(wallpaper));
  EXPECT_FALSE(fullscreen_on(desktop, desktop, kPrimary));
  // The copy differs only in the desktop flag, so that flag alone decides between the two answers.
  FakeWindow game = wallpaper;
  game.desktop = false;
  desktop.set_foreground(desktop.add_window(game));
  EXPECT_TRUE(fullscreen_on(desktop, desktop, kPrimary));
}

TEST(FullScreen, FailuresGiveFalse) {
  FakeDesktop desktop;
  desktop.set_monitors({std::nullopt});  // the monitor cannot be read
  FakeWindow window;
  window.rect = {0, 0, 1920, 1080};
  const auto handle = desktop.add_window(window);
  EXPECT_FALSE(fullscreen_on(desktop, desktop, kPrimary));  // nothing in the foreground
  desktop.set_foreground(handle);
  EXPECT_FALSE(fullscreen_on(desktop, desktop, kPrimary));
  desktop.set_monitors({Rect{0, 0, 1920, 1080}});
  // With the monitor readable the same window counts, which shows that the unreadable monitor
  // caused the false before.
  EXPECT_TRUE(fullscreen_on(desktop, desktop, kPrimary));
  desktop.set_foreground(handle + 100);  // a window that is gone
  EXPECT_FALSE(fullscreen_on(desktop, desktop, kPrimary));
}

TEST(ShelfWindow, TheFirstOwnWindowWithTessaronInItsTitle) {
  FakeDesktop desktop;
  desktop.set_current_process(50);
  desktop.add_app_window(51, "Tessaron Shelf");  // another process
  desktop.add_app_window(50, "tessaron shelf");  // wrong case
  desktop.add_app_window(50, "Untitled");
  const auto shelf = desktop.add_app_window(50, "Tessaron Shelf");
  // This title matches too, so the answer depends on taking the first match in window order.
  desktop.add_app_window(50, "Tessaron Settings");
  EXPECT_EQ(find_shelf_window(desktop), shelf);
}

TEST(ShelfWindow, NothingWhenNoOwnWindowMatches) {
  FakeDesktop desktop;
  desktop.set_current_process(50);
  desktop.add_app_window(51, "Tessaron Shelf");
  EXPECT_EQ(find_shelf_window(desktop), std::nullopt);
  // Only the first 255 units of a title are read.
  desktop.add_app_window(50, std::string(255, 'x') + "Tessaron");
  // The 255 filler characters push the word to unit 256, outside the part that is read.
  EXPECT_EQ(find_shelf_window(desktop), std::nullopt);
}

}  // namespace
}  // namespace tessaron

// The fake desktop must answer like Win32 where the rules depend on it.
#include <gtest/gtest.h>

#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

TEST(FakeDesktop, TitlesAreCutLikeGetWindowText) {
  FakeDesktop desktop;
  const auto window = desktop.add_app_window(1, "abcdef");
  EXPECT_EQ(desktop.title(window, 512), u"abcdef");
  EXPECT_EQ(desktop.title(window, 4), u"abc");  // room for the terminator
  EXPECT_EQ(desktop.title(window + 1000, 512), u"");
}

TEST(FakeDesktop, ImagePathsFailForExitedUnreadableAndOverlongProcesses) {
  FakeDesktop desktop;
  desktop.add_process(1, "C:\\a.exe");
  desktop.add_unreadable_process(2);
  desktop.add_process(3, "C:\\" + std::string(255, 'x') + ".exe");  // 263 units: does not fit 260
  desktop.add_process(4, "C:\\b.exe");
  desktop.exit_process(4);
  EXPECT_EQ(desktop.image_path(1), u"C:\\a.exe");
  EXPECT_EQ(desktop.image_path(2), std::nullopt);
  EXPECT_EQ(desktop.image_path(3), std::nullopt);
  EXPECT_EQ(desktop.image_path(4), std::nullopt);
  EXPECT_EQ(desktop.process_opens(), 4u);
  EXPECT_EQ(desktop.process_ids(2048), (std::vector<ProcessId>{1, 2, 3}));
  EXPECT_EQ(desktop.process_ids(2), (std::vector<ProcessId>{1, 2}));
}

TEST(FakeDesktop, ShowingAndActivatingChangeStateAndAreRecorded) {
  FakeDesktop desktop;
  const auto a = desktop.add_app_window(1, "a");
  desktop.set_foreground(a);
  desktop.show_window(a, ShowCommand::Minimize);
  EXPECT_TRUE(desktop.is_minimized(a));
  EXPECT_EQ(desktop.foreground_window(), std::nullopt);
  desktop.show_window(a, ShowCommand::Restore);
  EXPECT_FALSE(desktop.is_minimized(a));
  EXPECT_EQ(desktop.foreground_window(), a);
  desktop.set_foreground_window(a);
  EXPECT_EQ(desktop.calls(),
            (std::vector<DesktopCall>{
                {DesktopAction::Minimize, a}, {DesktopAction::Restore, a}, {DesktopAction::SetForeground, a}}));
}

TEST(FakeDesktop, NearestMonitorOfAWindow) {
  FakeDesktop desktop;
  desktop.set_monitors({Rect{0, 0, 1920, 1080}, std::nullopt, Rect{1920, 0, 2560, 1440}});
  FakeWindow window;
  window.rect = {1800, 10, 400, 300};  // mostly on the second monitor
  const auto w = desktop.add_window(window);
  EXPECT_EQ(desktop.monitor_of_window(w), (Rect{1920, 0, 2560, 1440}));
  desktop.window(w).rect = {-5000, 10, 100, 100};  // off every monitor: the closest
  EXPECT_EQ(desktop.monitor_of_window(w), (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(desktop.display_monitors().size(), 2u);
}

}  // namespace
}  // namespace tessaron

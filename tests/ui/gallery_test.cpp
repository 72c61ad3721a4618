// The gallery runs on the headless host: both windows open with their
// titles, and its widgets answer clicks.
#include <gtest/gtest.h>

#include "ui/fake/headless_host.h"
#include "ui/gallery/gallery.h"

namespace tessaron::ui::gallery {
namespace {

TEST(Gallery, OpensBothWindowsAndReactsToClicks) {
  HeadlessHost host;
  Boot boot = gallery::boot(true);
  const WindowId main = boot.state.main;
  const WindowId strip = *boot.state.strip;
  Runtime<State, Message> app(host, program(), std::move(boot.state), std::move(boot.task));

  EXPECT_EQ(host.window(main)->title, kMainTitle);
  EXPECT_EQ(host.window(strip)->title, kStripTitle);
  EXPECT_FALSE(host.window(strip)->settings.decorations);
  EXPECT_EQ(host.window(strip)->settings.level, WindowLevel::AlwaysOnTop);
  EXPECT_TRUE(host.window(strip)->settings.transparent);
  EXPECT_EQ(host.window(main)->presents, 1u);

  // A card in the strip, and a colour from the drop-down.
  host.click(strip, app.core().layout(strip)->find_id("card-2")->bounds.center());
  EXPECT_EQ(app.state().selected_card, 2);
  const Rectangle accent = app.core().layout(main)->find_id("accent")->bounds;
  host.click(main, accent.center());
  host.click(main, {accent.x + 5, accent.bottom() + accent.height * 2.5f});  // the third option
  EXPECT_EQ(app.state().color, "Green");
  // Slot bounds of the strip's cards, as a shelf would measure them.
  const auto slot = app.core().visible_bounds("slot-0", strip);
  ASSERT_TRUE(slot.has_value());
  EXPECT_GT(slot->width, 150);
  // The strip ignores close requests; closing the main window ends the program.
  host.request_close(strip);
  EXPECT_TRUE(app.core().has_window(strip));
  host.request_close(main);
  EXPECT_TRUE(host.exited());
}

}  // namespace
}  // namespace tessaron::ui::gallery

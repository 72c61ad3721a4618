// The gallery runs on the headless host: both windows open with their
// titles, and its widgets answer clicks.
#include <gtest/gtest.h>

#include "ui/fake/headless_host.h"
#include "ui/gallery/gallery.h"
#include "ui/gallery/gallery_strip.h"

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

TEST(Gallery, CardsMoveByDraggingAndRenameInPlace) {
  HeadlessHost host;
  Boot boot = gallery::boot(true);
  const WindowId main = boot.state.main;
  const WindowId strip = *boot.state.strip;
  Runtime<State, Message> app(host, program(), std::move(boot.state), std::move(boot.task));
  const auto bounds = [&](WindowId w, const char* id) { return app.core().layout(w)->find_id(id)->bounds; };

  // The first card to the bottom edge of the third: after it. Then the last onto the first: they swap.
  const Rectangle third = bounds(strip, "card-2");
  host.drag(strip, bounds(strip, "card-0").center(), {third.center().x, third.bottom() - 3});
  EXPECT_EQ(app.state().card_order, (std::vector<int>{1, 2, 0, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(app.state().selected_card);  // a drag is no click
  host.wheel(strip, {100, 300}, -2000);     // to the end of the strip
  const Point last = bounds(strip, "card-7").center();
  host.move_to(strip, last);
  host.press(strip);
  host.move_to(strip, {last.x, last.y - 40});
  host.wheel(strip, {last.x, last.y - 40}, 2000);  // back to the top, with the card carried
  host.move_to(strip, bounds(strip, "card-1").center());
  host.release(strip);
  EXPECT_EQ(app.state().card_order, (std::vector<int>{7, 2, 0, 3, 4, 5, 6, 1}));

  // Rename: the field takes the focus with the name selected; typing replaces it, Enter keeps it.
  host.click(main, bounds(main, "rename-card").center());
  host.type(main, "Work");
  host.key(main, {Key::of(NamedKey::Enter), {}});
  EXPECT_EQ(app.state().card_names[0], "Work");
  EXPECT_FALSE(app.state().rename);
  // Escape, or a click elsewhere, leaves the name as it was.
  host.click(main, bounds(main, "rename-card").center());
  host.type(main, "Play");
  host.key(main, {Key::of(NamedKey::Escape), {}});
  host.click(main, bounds(main, "rename-card").center());
  host.type(main, "Play");
  host.click(main, {5, 5});
  EXPECT_EQ(app.state().card_names[0], "Work");
  EXPECT_FALSE(app.state().rename);
}

TEST(Gallery, ACardHasAMenuAndItsNameRenamesOnADoubleClick) {
  HeadlessHost host;
  Boot boot = gallery::boot(true);
  const WindowId main = boot.state.main;
  const WindowId strip = *boot.state.strip;
  Runtime<State, Message> app(host, program(), std::move(boot.state), std::move(boot.task));
  const auto center = [&](const char* id) { return app.core().layout(strip)->find_id(id)->bounds.center(); };

  // A right press on a card opens its menu over the strip; "Move down" moves it.
  host.right_click(strip, center("card-1"));
  ASSERT_TRUE(host.open_menu().has_value());
  EXPECT_EQ(host.open_menu()->window, strip);
  const std::vector<MenuItem> expected = {
      {"Rename"}, {"Move up"}, {"Move down"}, {"", true, true}, {"Deselect", false}};
  EXPECT_EQ(host.open_menu()->items, expected);
  host.choose_menu_item(kMoveDownItem);
  EXPECT_EQ(app.state().card_order, (std::vector<int>{0, 2, 1, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(app.state().selected_card);  // the right press clicked nothing
  // The first card cannot move up.
  host.right_click(strip, center("card-0"));
  ASSERT_TRUE(host.open_menu().has_value());
  EXPECT_FALSE(host.open_menu()->items[kMoveUpItem].enabled);
  host.dismiss_menu();

  // A double click on a card's name renames that card in the main window's field.
  host.double_click(strip, center("card-label-3"));
  EXPECT_EQ(app.state().selected_card, 3);
  EXPECT_EQ(app.state().rename, "Browser");
  host.type(main, "Web");
  host.key(main, {Key::of(NamedKey::Enter), {}});
  EXPECT_EQ(app.state().card_names[3], "Web");
}

}  // namespace
}  // namespace tessaron::ui::gallery

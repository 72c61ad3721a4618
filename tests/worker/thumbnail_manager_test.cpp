/*
 * Drives a thumbnail manager through repeated updates against a fake compositor, then reads back
 * what was registered, placed, unregistered and logged. Each update passes the wanted slots and
 * their measured rectangles as two lists matched by key, and the manager carries its thumbnails
 * from one update to the next. Several tests therefore run a first update, clear the compositor's
 * records and check only what the next update sent. A source has no size until a test sets one,
 * which decides whether a placement counts as settled or is sent again.
 */
#include "worker/thumbnail_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/log.h"
#include "desktop/thumbnail_layout.h"
#include "platform/fake/compositor_fake.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

constexpr WindowHandle kShelf = 0x5000;
// Keys of this length are logged as their first eight characters and dots, so the second one
// appears as "6fa459ea...".
const std::string kGroupA = "1b4e28ba-2fa1-41d2-883f-0016d3cca427";
const std::string kGroupB = "6fa459ea-ee8a-4ca4-894e-db77e160355e";

class ThumbnailManagerTest : public ::testing::Test {
 protected:
  // Takes its lists by value so that the tests can write them as nested braces.
  void update(std::vector<ThumbnailSlot> slots, std::vector<SlotRect> bounds) {
    manager->update(kShelf, slots, bounds);
  }
  // For tests where the number of lines matters, such as one that must not be repeated; a plain
  // contains cannot tell one from many.
  std::size_t count_lines(std::string_view fragment) const {
    const auto messages = capture.messages();
    return std::count_if(messages.begin(), messages.end(),
                         [&](const std::string& m) { return m.find(fragment) != std::string::npos; });
  }

  log::Capture capture;
  FakeCompositor compositor;
  FakeDesktop desktop;
  // Held by pointer so that a test can destroy the manager while the compositor lives on and can
  // still be asked what is left.
  std::unique_ptr<ThumbnailManager> manager = std::make_unique<ThumbnailManager>(compositor, desktop);
};

// Windows are fanned in list order and the last lies in front: window 3 of 3 is opaque at 255, the
// ones behind it are drawn at 180.
TEST_F(ThumbnailManagerTest, RegistersEveryWindowAndFansThemOut) {
  const Rect slot{10, 20, 100, 60};
  for (WindowHandle w = 1; w <= 3; ++w) compositor.set_source_size(w, {800, 600});
  update({{kGroupA, {1, 2, 3}}}, {{kGroupA, slot}});

  ASSERT_EQ(compositor.thumbnails().size(), 3u);
  for (WindowHandle w = 1; w <= 3; ++w) {
    const auto thumbnail = compositor.thumbnail_of(w);
    ASSERT_TRUE(thumbnail.has_value());
    EXPECT_EQ(thumbnail->destination, kShelf);
    // Window w has place w - 1 in the fan. The expected rectangle comes from the layout function
    // itself, so this checks the index and count the manager passes, not the geometry.
    const auto expected = place_thumbnail(slot, static_cast<std::size_t>(w - 1), 3, {800, 600});
    EXPECT_EQ(thumbnail->destination_rect, expected.destination) << w;
    EXPECT_EQ(thumbnail->opacity, w == 3 ? 255 : 180) << w;
  }
  EXPECT_EQ(manager->sources_in(kGroupA), (std::vector<WindowHandle>{1, 2, 3}));
  EXPECT_TRUE(
      capture.contains("tessaron::shelf::thumbnail: [thumb_mgr] Registered new DWM thumbnail for hwnd=2 in slot"));
}

// A handle with its sign bit set must come out with a minus sign, not as a large unsigned number.
TEST_F(ThumbnailManagerTest, HandlesAreLoggedAsSignedDecimals) {
  update({{"k", {-2147483000}}}, {{"k", {0, 0, 100, 100}}});
  EXPECT_TRUE(capture.contains("[thumb_mgr] Registered new DWM thumbnail for hwnd=-2147483000 in slot"));
}

// An unchanged shelf still costs a size query, since a source may change size at any time, but no
// placement. Two thumbnails over ten updates make the 20 queries.
TEST_F(ThumbnailManagerTest, SteadyShelfMakesNoPropertyCalls) {
  compositor.set_source_size(1, {800, 600});
  compositor.set_source_size(2, {640, 480});
  const std::vector<ThumbnailSlot> slots{{kGroupA, {1}}, {kGroupB, {2}}};
  const std::vector<SlotRect> bounds{{kGroupA, {0, 0, 200, 120}}, {kGroupB, {0, 130, 200, 120}}};
  manager->update(kShelf, slots, bounds);
  EXPECT_EQ(compositor.placement_calls(), 2u);

  compositor.clear_records();
  for (int poll = 0; poll < 10; ++poll) manager->update(kShelf, slots, bounds);
  EXPECT_EQ(compositor.placement_calls(), 0u);
  EXPECT_EQ(compositor.size_queries(), 20u);  // one query per thumbnail per update
  EXPECT_TRUE(compositor.unregistered().empty());
}

// While the size is unknown the picture fills the whole 100 x 50 area and is sent at each update.
// Once 400 x 100 is known it becomes 100 x 25, centred: 4 + (50 - 25) / 2 gives y 16 in whole
// pixels. The fifth update then sends nothing.
TEST_F(ThumbnailManagerTest, UnreadySourceIsResentUntilItHasASize) {
  const Rect slot{0, 0, 112, 58};
  update({{"k", {7}}}, {{"k", slot}});
  update({{"k", {7}}}, {{"k", slot}});
  update({{"k", {7}}}, {{"k", slot}});
  ASSERT_EQ(compositor.placement_calls(), 3u);
  EXPECT_EQ(compositor.placements().back().view.destination, (Rect{6, 4, 100, 50}));  // fills the area

  compositor.set_source_size(7, {400, 100});
  update({{"k", {7}}}, {{"k", slot}});
  ASSERT_EQ(compositor.placement_calls(), 4u);
  EXPECT_EQ(compositor.placements().back().view.destination, (Rect{6, 16, 100, 25}));
  update({{"k", {7}}}, {{"k", slot}});
  EXPECT_EQ(compositor.placement_calls(), 4u);
}

// The size is the same in both updates, so the move alone must cause the second placement.
TEST_F(ThumbnailManagerTest, MovedSlotIsResent) {
  compositor.set_source_size(7, {100, 50});
  update({{"k", {7}}}, {{"k", {0, 0, 112, 58}}});
  update({{"k", {7}}}, {{"k", {0, 100, 112, 58}}});
  ASSERT_EQ(compositor.placement_calls(), 2u);
  EXPECT_EQ(compositor.placements().back().view.destination, (Rect{6, 104, 100, 50}));
}

// The slot list alone decides which slots live, and the rectangles decide which are worked on.
// Slot A is listed but unmeasured, so it keeps window 1 and does not take up window 3; slot B is
// no longer listed, so it goes even though no rectangles came.
TEST_F(ThumbnailManagerTest, EmptyBoundsKeepListedSlotsAndDropUnlistedOnes) {
  compositor.set_source_size(1, {100, 50});
  compositor.set_source_size(2, {100, 50});
  update({{kGroupA, {1}}, {kGroupB, {2}}}, {{kGroupA, {0, 0, 112, 58}}, {kGroupB, {0, 60, 112, 58}}});
  compositor.clear_records();

  update({{kGroupA, {1, 3}}}, {});
  EXPECT_EQ(manager->slot_count(), 1u);
  EXPECT_EQ(manager->sources_in(kGroupA), (std::vector<WindowHandle>{1}));
  EXPECT_FALSE(compositor.thumbnail_of(3).has_value());  // nothing registered without a rectangle
  EXPECT_FALSE(compositor.thumbnail_of(2).has_value());
  EXPECT_EQ(compositor.unregistered().size(), 1u);
  EXPECT_EQ(compositor.placement_calls(), 0u);
  EXPECT_TRUE(capture.contains("[thumb_mgr] Dropping slot 6fa459ea... (1 thumbnails)"));
  EXPECT_TRUE(capture.contains("tessaron::shelf::thumbnail: [thumb_mgr] Slots: 2 -> 1 after retain"));
}

// Window 1 is gone from the new list but keeps its thumbnail until the slot is measured again, so
// the old picture stays up without gaps or a new fan.
TEST_F(ThumbnailManagerTest, UnmeasuredSlotKeepsItsThumbnailsWhereTheyWere) {
  compositor.set_source_size(1, {100, 50});
  compositor.set_source_size(2, {100, 50});
  compositor.set_source_size(3, {100, 50});
  update({{kGroupA, {1, 2}}, {kGroupB, {3}}}, {{kGroupA, {0, 0, 112, 58}}, {kGroupB, {0, 60, 112, 58}}});
  compositor.clear_records();

  // Other slots are measured, this one is not: its shorter list changes nothing yet.
  update({{kGroupA, {2}}, {kGroupB, {3}}}, {{kGroupB, {0, 60, 112, 58}}});
  EXPECT_EQ(manager->sources_in(kGroupA), (std::vector<WindowHandle>{1, 2}));
  EXPECT_TRUE(compositor.unregistered().empty());
  EXPECT_EQ(compositor.placement_calls(), 0u);
  EXPECT_EQ(compositor.size_queries(), 1u);  // only the measured slot's thumbnail
}

// Twelve characters are printed in full, unlike the long group keys, which are shortened.
TEST_F(ThumbnailManagerTest, ShortKeysAreLoggedWhole) {
  update({{"123456789012", {1}}}, {{"123456789012", {0, 0, 112, 58}}});
  update({}, {});
  EXPECT_TRUE(capture.contains("[thumb_mgr] Dropping slot 123456789012 (1 thumbnails)"));
  EXPECT_TRUE(capture.contains("[thumb_mgr] Slots: 1 -> 0 after retain"));
  EXPECT_EQ(count_lines("after retain"), 1u);
  update({}, {});
  EXPECT_EQ(count_lines("after retain"), 1u);  // no change, no line
}

// Windows 1 and 3 keep their registrations and are only placed again, as 0 of 2 and 1 of 2.
TEST_F(ThumbnailManagerTest, RemovingOneWindowUnregistersOnlyItsThumbnailAndRefansTheRest) {
  const Rect slot{0, 0, 100, 60};
  for (WindowHandle w = 1; w <= 3; ++w) compositor.set_source_size(w, {640, 480});
  update({{"k", {1, 2, 3}}}, {{"k", slot}});
  // A copy taken while all three are registered: the compositor records an unregistered thumbnail
  // by handle only, and this map still tells which source the handle had.
  const auto before = compositor.thumbnails();
  compositor.clear_records();

  update({{"k", {1, 3}}}, {{"k", slot}});
  EXPECT_EQ(manager->sources_in("k"), (std::vector<WindowHandle>{1, 3}));
  ASSERT_EQ(compositor.unregistered().size(), 1u);
  EXPECT_EQ(before.at(compositor.unregistered()[0]).source, 2);
  EXPECT_EQ(compositor.thumbnail_of(1)->destination_rect, place_thumbnail(slot, 0, 2, {640, 480}).destination);
  EXPECT_EQ(compositor.thumbnail_of(3)->destination_rect, place_thumbnail(slot, 1, 2, {640, 480}).destination);
  EXPECT_EQ(compositor.thumbnail_of(3)->opacity, 255);
}

// The earlier window drops from 255 to 180 when the newcomer takes the front, so its placement has
// to be sent again as well.
TEST_F(ThumbnailManagerTest, NewWindowsJoinAtTheFront) {
  const Rect slot{0, 0, 100, 60};
  update({{"k", {2}}}, {{"k", slot}});
  update({{"k", {1, 2}}}, {{"k", slot}});
  // Registration order, not list order: the newcomer goes to the end of the stack.
  EXPECT_EQ(manager->sources_in("k"), (std::vector<WindowHandle>{2, 1}));
  EXPECT_EQ(compositor.thumbnail_of(1)->opacity, 255);
  EXPECT_EQ(compositor.thumbnail_of(2)->opacity, 180);
}

// The side margins of 6 use up the whole width of 12. With no area left to draw in, the manager
// does not even ask for the source's size.
TEST_F(ThumbnailManagerTest, TooSmallSlotRegistersButNeverPlaces) {
  update({{"k", {1}}}, {{"k", {0, 0, 12, 60}}});
  EXPECT_EQ(compositor.thumbnails().size(), 1u);
  EXPECT_EQ(compositor.placement_calls(), 0u);
  EXPECT_EQ(compositor.size_queries(), 0u);
  EXPECT_TRUE(capture.contains("Registered new DWM thumbnail for hwnd=1 in slot"));
}

// The second mention must find the first one's thumbnail; otherwise the window would be fanned
// against itself.
TEST_F(ThumbnailManagerTest, WindowListedTwiceGetsOneThumbnail) {
  update({{"k", {4, 4}}}, {{"k", {0, 0, 100, 60}}});
  EXPECT_EQ(compositor.thumbnails().size(), 1u);
  EXPECT_EQ(manager->sources_in("k"), (std::vector<WindowHandle>{4}));
}

// A source the compositor will not take gets no log line, since the manager tries again at each
// update and would repeat it.
TEST_F(ThumbnailManagerTest, RefusedRegistrationIsRetriedSilentlyOnTheNextUpdate) {
  compositor.refuse_source(9);
  update({{"k", {9}}}, {{"k", {0, 0, 100, 60}}});
  EXPECT_TRUE(compositor.thumbnails().empty());
  EXPECT_EQ(manager->slot_count(), 1u);  // the slot exists, empty
  EXPECT_EQ(count_lines("[thumb_mgr]"), 0u);

  compositor.accept_source(9);
  update({{"k", {9}}}, {{"k", {0, 0, 100, 60}}});
  EXPECT_TRUE(compositor.thumbnail_of(9).has_value());
}

// The compositor would otherwise keep drawing thumbnails that no one can remove any more, as their
// handles go with the manager.
TEST_F(ThumbnailManagerTest, DestroyingTheManagerUnregistersEverything) {
  update({{kGroupA, {1, 2}}, {kGroupB, {3}}}, {{kGroupA, {0, 0, 100, 60}}, {kGroupB, {0, 70, 100, 60}}});
  ASSERT_EQ(compositor.thumbnails().size(), 3u);
  manager.reset();
  EXPECT_TRUE(compositor.thumbnails().empty());
  EXPECT_EQ(compositor.unregistered().size(), 3u);
}

// In the 200 x 200 area 1920 x 1080 becomes 200 x 112, centred at 4 + (200 - 112) / 2 = 48.
// Layouts are counted even when nothing is sent: the first update and the 300 repeats make 301,
// which give 50 lines and then 3.
TEST_F(ThumbnailManagerTest, LayoutLinesShowEveryFigureAndAreSampled) {
  compositor.set_source_size(1, {1920, 1080});
  update({{"k", {1}}}, {{"k", {0, 0, 212, 208}}});
  EXPECT_TRUE(capture.contains(
      "tessaron::shelf::thumbnail: [layout_slot] i=0/1 src_size=1920x1080 surface_ready=true dest=(6,48,200x112) "
      "slot=(0,0,212x208)"));
  // Many more layouts: the manager's first 50, then one in a hundred (the 100th, 200th and 300th).
  for (int i = 0; i < 300; ++i) update({{"k", {1}}}, {{"k", {0, 0, 212, 208}}});
  EXPECT_EQ(count_lines("[layout_slot]"), 53u);
  // A second manager counts its own layouts from the start.
  ThumbnailManager other(compositor, desktop);
  other.update(kShelf, std::vector<ThumbnailSlot>{{"k", {1}}}, std::vector<SlotRect>{{"k", {0, 0, 212, 208}}});
  EXPECT_EQ(count_lines("[layout_slot]"), 54u);
}

}  // namespace
}  // namespace tessaron

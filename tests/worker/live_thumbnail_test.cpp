// What the compositor draws where, as the thumbnail manager tells it: pictures
// cut to the part of their slot in view, registrations that died with the
// compositor, and minimised sources. The fake compositor draws a thumbnail
// above the shelf's own pixels wherever it was last told, so each case reads
// where the picture is drawn now.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "desktop/thumbnail_layout.h"
#include "platform/fake/compositor_fake.h"
#include "platform/fake/desktop_fake.h"
#include "worker/thumbnail_manager.h"

namespace tessaron {
namespace {

constexpr WindowHandle kLiveShelf = 0x6000;
// The margin is 6 at each side and 4 above and below, so the picture area is 112 - 12 = 100 wide
// and 58 - 8 = 50 high.
constexpr Rect kCard{0, 100, 112, 58};  // a 100 x 50 picture area at (6, 104)

// The manager holds on to the compositor and desktop it is built with, so it is declared after
// them: members are destroyed in reverse order, and its destructor still unregisters thumbnails
// with the compositor.
class LiveThumbnails : public ::testing::Test {
 protected:
  // The slot list and the rectangle list are matched by key, so both must say "card". A plain Rect
  // passed as the area stands for a slot wholly in view.
  void show(const std::vector<WindowHandle>& windows, SlotArea area) {
    manager.update(kLiveShelf, std::vector<ThumbnailSlot>{{"card", windows}}, std::vector<SlotRect>{{"card", area}});
  }
  log::Capture capture;
  FakeCompositor compositor;
  FakeDesktop desktop;
  ThumbnailManager manager{compositor, desktop};
};

// The source is twice the size of the picture area, so a cut on screen takes twice as many rows
// from the source. With the view starting at y 120, the picture at 104 to 154 loses its top 16
// rows: 34 are drawn, from source row 32 and 68 rows high. With the view ending at 130, 26 rows
// are drawn from the first 52 of the source. A view of 100 to 103 ends above the picture at 104,
// so nothing is drawn.
TEST_F(LiveThumbnails, APictureIsCutToThePartOfItsCardInView) {
  struct Case {
    const char* name;
    std::optional<Rect> visible;
    std::optional<Rect> drawn;
    std::optional<Rect> source;  // of the 200 x 100 source
  };
  const std::vector<Case> cases{
      {"wholly in view", kCard, Rect{6, 104, 100, 50}, Rect{0, 0, 200, 100}},
      {"its top scrolled under the grab strip", Rect{0, 120, 112, 38}, Rect{6, 120, 100, 34}, Rect{0, 32, 200, 68}},
      {"its bottom under the note", Rect{0, 100, 112, 30}, Rect{6, 104, 100, 26}, Rect{0, 0, 200, 52}},
      {"only its empty margin in view", Rect{0, 100, 112, 3}, std::nullopt, std::nullopt},
      {"scrolled away", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // A compositor and manager for each case, so that no placement is left over from the case
    // before. The compositor comes first because the manager must be destroyed before it.
    FakeCompositor fresh;
    ThumbnailManager cutting(fresh, desktop);
    fresh.set_source_size(1, {200, 100});
    cutting.update(kLiveShelf, std::vector<ThumbnailSlot>{{"card", {1}}},
                   std::vector<SlotRect>{{"card", SlotArea::of(kCard, c.visible)}});
    EXPECT_EQ(fresh.drawn_area(1), c.drawn) << c.name;
    // A hidden picture has no source part worth checking, so those cases leave it unset.
    if (c.source) {
      EXPECT_EQ(fresh.thumbnail_of(1)->source_rect, c.source) << c.name;
    }
    // Still registered: scrolled back, it shows again without a new registration.
    EXPECT_EQ(cutting.sources_in("card"), std::vector<WindowHandle>{1}) << c.name;
  }
}

// The card runs from y 80 to 200 but the view ends at 125, so the fan is cut low down. Each of the
// three pictures must still be drawn, and none may reach past the view.
TEST_F(LiveThumbnails, NoPictureOfAFannedStackIsDrawnOutsideTheView) {
  // Without a known size a cut picture is not drawn at all, and the assertion below would fail.
  for (WindowHandle w = 1; w <= 3; ++w) compositor.set_source_size(w, {640, 480});
  const Rect visible{0, 0, 200, 125};
  show({1, 2, 3}, SlotArea::of(Rect{0, 80, 200, 120}, visible));
  for (WindowHandle w = 1; w <= 3; ++w) {
    const auto drawn = compositor.drawn_area(w);
    ASSERT_TRUE(drawn.has_value()) << w;
    EXPECT_TRUE(contains(visible, *drawn)) << w;
  }
}

// Goes through three states of one thumbnail: cut with no size, cut with a size, and whole. The
// last step checks that the source part goes back to the full 200 x 100, since a part left over
// from the cut would be stretched over the whole picture area.
TEST_F(LiveThumbnails, ACutWaitsForTheSourcesSizeAndAWholePictureUndoesIt) {
  const SlotArea cut = SlotArea::of(kCard, Rect{0, 120, 112, 38});
  show({1}, cut);
  // The compositor has no size for it yet: the part to show cannot be told.
  EXPECT_EQ(compositor.drawn_area(1), std::nullopt);

  compositor.set_source_size(1, {200, 100});
  show({1}, cut);
  EXPECT_EQ(compositor.drawn_area(1), (Rect{6, 120, 100, 34}));
  show({1}, kCard);
  EXPECT_EQ(compositor.drawn_area(1), (Rect{6, 104, 100, 50}));
  EXPECT_EQ(compositor.thumbnail_of(1)->source_rect, (Rect{0, 0, 200, 100}));
}

// Hiding is a placement too, so it is sent when the card leaves the view and not repeated while it
// stays away.
TEST_F(LiveThumbnails, ACardScrolledAwayAndBackIsHiddenOnceAndShownAgain) {
  compositor.set_source_size(1, {100, 50});
  show({1}, kCard);
  // The counts below leave out the first registration and placement, so zero registrations at the
  // end means the thumbnail was kept while hidden.
  compositor.clear_records();
  show({1}, SlotArea::of(kCard, std::nullopt));
  show({1}, SlotArea::of(kCard, std::nullopt));
  // The second hidden update added no call. This must be an assertion that stops the test, because
  // the next line reads the first record.
  ASSERT_EQ(compositor.placement_calls(), 1u);
  EXPECT_FALSE(compositor.placements()[0].view.visible);
  show({1}, kCard);
  EXPECT_EQ(compositor.drawn_area(1), (Rect{6, 104, 100, 50}));
  EXPECT_EQ(compositor.registrations(), 0u);
}

// A loss shows only when a call on the old handle fails. After a restart the size query of the
// next update is enough, so the card may stand still. A refused placement needs the card to move,
// because a card that stays put sends no placement; that is why the table has no such case.
TEST_F(LiveThumbnails, ARegistrationTheCompositorLostIsMadeAgain) {
  struct Case {
    const char* name;
    bool restart;  // every call on the old handle fails; else only its placements do
    Rect moved_to;
  };
  const std::vector<Case> cases{
      {"a restart, the card still", true, kCard},
      {"a restart, the card moved", true, Rect{0, 160, 112, 58}},
      {"a refused placement of the moved card", false, Rect{0, 160, 112, 58}},
  };
  for (const auto& c : cases) {
    log::Capture lines;
    FakeCompositor lost;
    ThumbnailManager kept(lost, desktop);
    lost.set_source_size(1, {100, 50});
    const std::vector<ThumbnailSlot> slots{{"card", {1}}};
    kept.update(kLiveShelf, slots, std::vector<SlotRect>{{"card", kCard}});
    if (c.restart) {
      lost.restart();
    } else {
      lost.fail_placements_of(lost.thumbnails().begin()->first);
    }
    // Leaves only the second update's calls to count, so the one registration expected is the
    // replacement.
    lost.clear_records();
    kept.update(kLiveShelf, slots, std::vector<SlotRect>{{"card", c.moved_to}});
    EXPECT_EQ(lost.registrations(), 1u) << c.name;
    // The new thumbnail is placed for the current rectangle, not the one the lost thumbnail had: a
    // card moved to y 160 draws its picture at 164.
    EXPECT_EQ(lost.drawn_area(1), (Rect{6, c.moved_to.y + 4, 100, 50})) << c.name;
    EXPECT_EQ(kept.live_sources(), std::vector<WindowHandle>{1}) << c.name;
    EXPECT_TRUE(lines.contains("[thumb_mgr] The compositor lost the thumbnail of hwnd=1; registering it again"))
        << c.name;
  }
}

// One update registers the thumbnail, meets the failure, registers it a second time and then gives
// up until the next update. Either kind of failure must end the same way, so the table holds
// pointers to the fake's two switches.
TEST_F(LiveThumbnails, AThumbnailThatFailsAgainFallsBackToItsStillPictureUntilItWorks) {
  struct Case {
    const char* name;
    void (FakeCompositor::*fail)(bool);
  };
  for (const Case c : {Case{"size queries fail", &FakeCompositor::fail_size_queries},
                       Case{"placements fail", &FakeCompositor::fail_placements}}) {
    log::Capture lines;
    FakeCompositor failing;
    ThumbnailManager kept(failing, desktop);
    failing.set_source_size(1, {100, 50});
    const std::vector<ThumbnailSlot> slots{{"card", {1}}};
    (failing.*c.fail)(true);
    // Three updates, so that a line logged at each new attempt would be counted more than once.
    for (int poll = 0; poll < 3; ++poll) kept.update(kLiveShelf, slots, std::vector<SlotRect>{{"card", kCard}});
    // The shelf draws its still picture: the window is not live.
    EXPECT_TRUE(kept.live_sources().empty()) << c.name;
    // Failed attempts must not leave registrations behind in the compositor.
    EXPECT_TRUE(failing.thumbnails().empty()) << c.name;
    const auto said = [&](std::string_view fragment) {
      const auto messages = lines.messages();
      return std::count_if(messages.begin(), messages.end(),
                           [&](const std::string& m) { return m.find(fragment) != std::string::npos; });
    };
    // Said once, not at every update that tries again.
    EXPECT_EQ(said("[thumb_mgr] The thumbnail of hwnd=1 failed again; its card shows its still picture"), 1) << c.name;
    EXPECT_EQ(said("registering it again"), 1) << c.name;

    (failing.*c.fail)(false);
    // No call tells the manager that the fault is over; the ordinary update tries again and finds
    // out.
    kept.update(kLiveShelf, slots, std::vector<SlotRect>{{"card", kCard}});
    EXPECT_EQ(kept.live_sources(), std::vector<WindowHandle>{1}) << c.name;
    EXPECT_EQ(failing.drawn_area(1), (Rect{6, 104, 100, 50})) << c.name;
    EXPECT_TRUE(lines.contains("[thumb_mgr] The live thumbnail of hwnd=1 is back")) << c.name;
  }
}

// The second window is placed as number 0 of 1, not 1 of 2: a source without a live thumbnail
// takes no place in the fan.
TEST_F(LiveThumbnails, TheRestOfAStackCloseUpWhenOneFallsBack) {
  for (WindowHandle w = 1; w <= 2; ++w) compositor.set_source_size(w, {100, 50});
  compositor.refuse_source(1);
  show({1, 2}, kCard);
  EXPECT_EQ(manager.sources_in("card"), std::vector<WindowHandle>{2});
  EXPECT_EQ(compositor.drawn_area(2), place_thumbnail(kCard, 0, 1, {100, 50}).destination);
}

// The window's own rectangle is 800 x 600 in each case, and no case reports that size, so the
// drawn area tells which of the two was used. In the 200 x 200 picture area, 800 x 600 fits as 200
// x 150 and 1920 x 1080 as 200 x 112.
TEST_F(LiveThumbnails, AMinimisedSourceIsFittedByItsRestoredSize) {
  struct Case {
    const char* name;
    bool minimised;
    SourceSize reported;
    SourceSize fitted;
  };
  const std::vector<Case> cases{
      {"minimised, reported as its caption strip", true, {160, 28}, {800, 600}},
      {"minimised, reported as nothing", true, {0, 0}, {800, 600}},
      {"restored", false, {1920, 1080}, {1920, 1080}},
  };
  const Rect card{0, 0, 212, 208};
  for (const auto& c : cases) {
    FakeDesktop windows;
    FakeWindow source;
    source.rect = {40, 40, 800, 600};
    source.minimized = c.minimised;
    const auto window = windows.add_window(source);
    FakeCompositor fresh;
    ThumbnailManager fitting(fresh, windows);
    fresh.set_source_size(window, c.reported);
    fitting.update(kLiveShelf, std::vector<ThumbnailSlot>{{"card", {window}}}, std::vector<SlotRect>{{"card", card}});
    // The same update again: if a minimised window reported as 0 x 0 were taken for a source that
    // is not ready, this one would send a second placement.
    fitting.update(kLiveShelf, std::vector<ThumbnailSlot>{{"card", {window}}}, std::vector<SlotRect>{{"card", card}});
    EXPECT_EQ(fresh.drawn_area(window), place_thumbnail(card, 0, 1, c.fitted).destination) << c.name;
    // Its shape is known, so a steady shelf sends nothing more.
    EXPECT_EQ(fresh.placement_calls(), 1u) << c.name;
  }
}

}  // namespace
}  // namespace tessaron

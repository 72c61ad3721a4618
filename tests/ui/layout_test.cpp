// Layout of small trees against rectangles worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

namespace tessaron::ui {
namespace {

using testing::lay;
using E = Element<int>;

// Builds small trees, lays them out with lay for a given window size and scroll offsets, and looks
// nodes up by id to compare their rectangles. One table holds the cases that need only exact
// bounds; the separate tests deal with text, with keys made from ids, and with what remains
// visible inside viewports and clipping containers. Bounds are in window coordinates with
// scrolling already applied, so a node above or left of its viewport has negative ones. An id
// given here is what both the lookups and the offsets go by.
Space box(Length w, Length h, const std::string& id) {
  Space s = space(w, h);
  s.id(id);
  return s;
}

// With a height of 40 the rows make 200 pixels of content. In the 100-pixel viewports below, the
// largest offset is thus 100, which is why an offset of 1000 puts item0 at -100.
E five_rows(float height) {
  auto c = column<int>();
  for (int i = 0; i < 5; ++i) c.push(box(Length::fill(), height, "item" + std::to_string(i)));
  return c;
}

// The tree is a function, so it is built only when its case runs. Offsets are keyed by key_of_id,
// and expected names just the nodes worth checking; others in the tree are not looked at.
struct Case {
  std::string name;
  std::function<E()> tree;
  Size window;
  ScrollOffsets offsets;
  std::vector<std::pair<std::string, Rectangle>> expected;
};

std::vector<Case> cases() {
  // The tree functions run after cases() has returned, so they capture this by value; a reference
  // to it would dangle by then.
  const Length fill = Length::fill();
  return {
      {"fill portions share a row by their shares",
       [=] {
         // The shares add up to 6, so one share of the 600 pixels is 100.
         return row<int>({box(Length::fill_portion(1), 10, "a"), box(Length::fill_portion(2), 10, "b"),
                          box(Length::fill_portion(3), 10, "c")});
       },
       {600, 100},
       {},
       {{"a", {0, 0, 100, 10}}, {"b", {100, 0, 200, 10}}, {"c", {300, 0, 300, 10}}}},

      {"spacing and padding leave the rest to the fill",
       [=] {
         // The fill gets 300 - 2 * 5 padding - 2 * 10 spacing - 80 for the fixed boxes = 190. It
         // starts at 5 + 50 + 10 = 65.
         return row<int>({box(50, 10, "a"), box(fill, 10, "b"), box(30, 10, "c")}).spacing(10).padding(5);
       },
       {300, 100},
       {},
       {{"a", {5, 5, 50, 10}}, {"b", {65, 5, 190, 10}}, {"c", {265, 5, 30, 10}}}},

      {"a shrinking column wraps its children and centres them across",
       [=] {
         // The column takes the width of its widest child, 30, and the height 10 + 5 + 15 = 30.
         // The narrower box is centred at (30 - 20) / 2 = 5.
         return container<int>(
             column<int>({box(20, 10, "a"), box(30, 15, "b")}).spacing(5).align_x(Alignment::Center).id("col"));
       },
       {200, 200},
       {},
       {{"col", {0, 0, 30, 30}}, {"a", {5, 0, 20, 10}}, {"b", {0, 15, 30, 15}}}},

      {"padding per side with the content at the end",
       [=] {
         // The four sides run top, right, bottom, left. Aligned to the end, the box is placed by
         // the right and bottom ones: x = 100 - 2 - 10 = 88 and y = 80 - 3 - 10 = 67.
         return container<int>(box(10, 10, "a"))
             .width(100)
             .height(80)
             .padding({1, 2, 3, 4})
             .align_x(Alignment::End)
             .align_y(Alignment::End)
             .id("box");
       },
       {200, 200},
       {},
       {{"box", {0, 0, 100, 80}}, {"a", {88, 67, 10, 10}}}},

      {"centred content",
       [=] { return container<int>(box(10, 10, "a")).width(100).height(50).center(); },
       {200, 200},
       {},
       {{"a", {45, 20, 10, 10}}}},

      {"a child that fills makes its parents fill",
       [=] { return column<int>({row<int>({box(fill, 10, "a")}).id("r")}); },
       {120, 50},
       {},
       {{"r", {0, 0, 120, 10}}, {"a", {0, 0, 120, 10}}}},

      {"a fill in a column told to shrink stretches to its widest sibling",
       [=] {
         // The fill has no width of its own to offer, so the column shrinks to the 40 of "a", and
         // "b" then stretches to that instead of the window's 300.
         return column<int>({box(40, 10, "a"), box(fill, 10, "b")}).width(Length::shrink());
       },
       {300, 100},
       {},
       {{"b", {0, 10, 40, 10}}}},

      {"a fixed size never exceeds the window",
       [=] { return E(box(500, 500, "a")); },
       {100, 50},
       {},
       {{"a", {0, 0, 100, 50}}}},

      {"fill portions share a column below a fixed header",
       [=] {
         // The fixed header is taken off first: 230 - 30 leaves 200 for four shares, 50 for "x"
         // and 150 for "y".
         return column<int>(
             {box(fill, 30, "h"), box(fill, Length::fill_portion(1), "x"), box(fill, Length::fill_portion(3), "y")});
       },
       {100, 230},
       {},
       {{"h", {0, 0, 100, 30}}, {"x", {0, 30, 100, 50}}, {"y", {0, 80, 100, 150}}}},

      {"row children aligned to the bottom",
       [=] {
         // The tallest child sets the row's height of 40, so the small box ends up at y = 40 - 10
         // = 30.
         return row<int>({box(10, 40, "a"), box(10, 10, "b")}).align_y(Alignment::End);
       },
       {100, 100},
       {},
       {{"a", {0, 0, 10, 40}}, {"b", {10, 30, 10, 10}}}},

      {"button content sits inside its padding",
       [=] { return button<int>(box(10, 10, "a")).padding(3).on_press(1).id("b"); },
       {100, 100},
       {},
       {{"b", {0, 0, 16, 16}}, {"a", {3, 3, 10, 10}}}},

      {"a scrollable lays its content out at full length",
       [=] { return scrollable(five_rows(40)).height(100).id("s"); },
       {100, 300},
       {},
       {{"s", {0, 0, 100, 100}}, {"item0", {0, 0, 100, 40}}, {"item4", {0, 160, 100, 40}}}},

      {"scroll offsets move the content of nested scrollables",
       [=] {
         // The strip is 250 wide in a viewport of 120, and the outer content 130 high in one of
         // 100, so both offsets are within range. The outer one moves the inner strip from 100 to
         // 70, and the inner one moves i2 from 100 to 30; i0 shows both shifts at once.
         auto strip = row<int>();
         for (int i = 0; i < 5; ++i) strip.push(box(50, 30, "i" + std::to_string(i)));
         return scrollable(column<int>({box(fill, 100, "top"), scrollable(strip).horizontal().width(fill).id("inner")}))
             .height(100)
             .id("outer");
       },
       {120, 300},
       {{key_of_id("outer"), 30}, {key_of_id("inner"), 70}},
       {{"outer", {0, 0, 120, 100}},
        {"top", {0, -30, 120, 100}},
        {"inner", {0, 70, 120, 30}},
        {"i0", {-70, 70, 50, 30}},
        {"i2", {30, 70, 50, 30}}}},

      {"an offset beyond the content is held at the end",
       [=] { return scrollable(five_rows(40)).height(100).id("s"); },
       {100, 300},
       {{key_of_id("s"), 1000}},
       {{"item0", {0, -100, 100, 40}}, {"item4", {0, 60, 100, 40}}}},

      {"images keep their proportions when one side is set",
       [=] {
         // Four bytes per pixel, 32 in all. The picture is twice as wide as high, so a width of 40
         // gives a height of 20.
         const RgbaImage img(4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255));
         return column<int>({image(img).id("natural"), image(img).width(40).id("wide")});
       },
       {100, 100},
       {},
       {{"natural", {0, 0, 4, 2}}, {"wide", {0, 2, 40, 20}}}},

      {"layers fill one box, as large as the largest of them",
       [=] {
         // The width comes from one layer and the height from the other, max(30, 50) by max(20,
         // 10). Both layers then get the full 50 by 20, even though each asked for a fixed size.
         return column<int>({box(100, 7, "above"), layers<int>({box(30, 20, "small"), box(50, 10, "wide")}).id("box")});
       },
       {200, 100},
       {},
       {{"box", {0, 7, 50, 20}}, {"small", {0, 7, 50, 20}}, {"wide", {0, 7, 50, 20}}}},

      {"arranged layers go where the arrangement says, in window coordinates",
       [=] {
         // Each layer a quarter of the box, stepping right; whole pixels from a box at a fractional place.
         auto arranged = layers<int>({box(fill, fill, "first"), box(fill, fill, "second")})
                             .arrange([](const Rectangle& b, std::size_t i, std::size_t count) {
                               // A quarter of 80 is 20. The box's x of 10.25 is cut to 10, so the
                               // first layer starts at 10 + 20 * (0 + 2) = 50 and the second at 10
                               // + 20 * (1 + 2) = 70. Adding count shows that the arrangement
                               // receives it.
                               const float w = std::floor(b.width / 4);
                               return Rectangle{std::floor(b.x) + w * static_cast<float>(i + count), std::floor(b.y), w,
                                                std::floor(b.height / 2)};
                             });
         // The vertical padding comes first and the horizontal second, which puts the box at x
         // 10.25 and y 5.5.
         return container<int>(arranged.width(80).height(40).id("box")).padding(Padding(5.5f, 10.25f));
       },
       {200, 100},
       {},
       {{"box", {10.25f, 5.5f, 80, 40}}, {"first", {50, 5, 20, 20}}, {"second", {70, 5, 20, 20}}}},
  };
}

TEST(Layout, TreesGetTheirRectangles) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    const LayoutTree tree = lay(c.tree(), c.window, c.offsets);
    for (const auto& [id, rect] : c.expected) {
      const LayoutNode* n = tree.find_id(id);
      // Must stop the test rather than just record a failure, as the next line reads through the
      // pointer.
      ASSERT_NE(n, nullptr) << id;
      EXPECT_EQ(n->bounds, rect) << id;
    }
  }
}

// The height follows from the size alone, 20 * 1.3 = 26, and is checked exactly. The width depends
// on the font's glyphs, so it only has to fall in a range.
TEST(Layout, TextIsAsWideAsItsGlyphsAndOneLineIsOnePointThreeSizesHigh) {
  const LayoutTree one = lay(E(text("Hello").size(20).id("t")), {400, 100});
  const Rectangle r = one.find_id("t")->bounds;
  EXPECT_FLOAT_EQ(r.height, 26);
  EXPECT_GT(r.width, 40);
  EXPECT_LT(r.width, 60);
  // The default size is 16.
  EXPECT_FLOAT_EQ(lay(E(text("Hello").id("t")), {400, 100}).find_id("t")->bounds.height, 16 * 1.3f);
}

TEST(Layout, TextWrapsAtSpacesWhenItsBoxIsNarrower) {
  // The bounds are copied out here because the tree they belong to is a temporary that ends with
  // this statement.
  const auto wide = lay(E(text("one two three").size(10).id("t")), {400, 100}).find_id("t")->bounds;
  const auto narrow =
      lay(E(container<int>(text("one two three").size(10).id("t")).width(wide.width * 0.7f)), {400, 100})
          .find_id("t")
          ->bounds;
  // Two lines of 10 * 1.3 = 13 each. At 70 percent of its natural width the text has to break
  // once.
  EXPECT_FLOAT_EQ(narrow.height, 2 * 13);
  EXPECT_LT(narrow.width, wide.width);
  // Laid out again at exactly its own width, a line does not wrap.
  const auto exact =
      lay(E(container<int>(text("one two three").size(10).id("t")).width(wide.width)), {400, 100}).find_id("t")->bounds;
  // A measured width is often handed back as the limit of the next layout. Rounding between the
  // two must not push the last word onto a second line.
  EXPECT_FLOAT_EQ(exact.height, 13);
}

// A label that becomes empty keeps its line, 4 * 1.3 = 5.2 here, so what stands below it does not
// jump.
TEST(Layout, EmptyTextHasTheHeightOfOneLine) {
  EXPECT_FLOAT_EQ(lay(E(text("").size(4).id("t")), {100, 100}).find_id("t")->bounds.height, 4 * 1.3f);
}

TEST(Layout, WidgetKeysFollowIdsNotPositions) {
  // A scrollable with an id keeps its offset when the tree around it changes.
  const ScrollOffsets offsets{{key_of_id("s"), 40}};
  const auto plain = lay(E(scrollable(five_rows(40)).height(100).id("s")), {100, 300}, offsets);
  const auto moved =
      lay(E(column<int>({box(Length::fill(), 20, "extra"), scrollable(five_rows(40)).height(100).id("s")})), {100, 300},
          offsets);
  EXPECT_EQ(plain.find_id("item1")->bounds, (Rectangle{0, 0, 100, 40}));
  // The extra box shifts the scrollable down by 20 and gives it another place in the tree. The
  // offset of 40 is still found through the id, so item1 sits at the top of the viewport in both
  // trees.
  EXPECT_EQ(moved.find_id("item1")->bounds, (Rectangle{0, 20, 100, 40}));
}

// ---------------------------------------------------------------------------
// Visible bounds.

TEST(VisibleBounds, ClippedByAScrolledViewport) {
  const auto tree = lay(E(scrollable(five_rows(40)).height(100).id("s")), {100, 300}, {{key_of_id("s"), 50}});
  struct Expect {
    std::string id;
    std::optional<Rectangle> visible;
  };
  // At an offset of 50, item i starts at 40 * i - 50. Item1 spans -10 to 30 and keeps 30 pixels,
  // and item3 spans 70 to 110 and loses its last 10. An unknown id gives no value, just like a
  // widget out of view.
  const std::vector<Expect> expected = {
      {"item0", std::nullopt},               // above the viewport
      {"item1", Rectangle{0, 0, 100, 30}},   // its lower part shows
      {"item2", Rectangle{0, 30, 100, 40}},  // whole
      {"item3", Rectangle{0, 70, 100, 30}},  // its upper part shows
      {"item4", std::nullopt},               // below
      {"no-such-id", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(tree.visible_bounds(e.id), e.visible) << e.id;
  }
}

// The whole rectangle beside the part in view, for a picture placed whole and cut.
TEST(VisibleBounds, WidgetBoundsKeepTheWholeRectangleBesideThePartInView) {
  const auto tree = lay(E(scrollable(five_rows(40)).height(100).id("s")), {100, 300}, {{key_of_id("s"), 50}});
  struct Expect {
    std::string id;
    std::optional<WidgetBounds> bounds;
  };
  // Two kinds of absence are kept apart here: a widget scrolled out of view still has its whole
  // rectangle and lacks only the visible part, while an unknown id yields nothing at all. Item2
  // lies fully in view and is written with the whole rectangle alone.
  const std::vector<Expect> expected = {
      {"item0", WidgetBounds{Rectangle{0, -50, 100, 40}, std::nullopt}},
      {"item1", WidgetBounds{Rectangle{0, -10, 100, 40}, Rectangle{0, 0, 100, 30}}},
      {"item2", WidgetBounds{Rectangle{0, 30, 100, 40}}},
      {"item4", WidgetBounds{Rectangle{0, 110, 100, 40}, std::nullopt}},
      {"no-such-id", std::nullopt},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(tree.widget_bounds(e.id), e.bounds) << e.id;
  }
}

TEST(VisibleBounds, ClippedByEveryEnclosingViewport) {
  // An inner strip scrolled so that its item straddles the outer viewport's bottom edge.
  auto strip = row<int>();
  for (int i = 0; i < 4; ++i) strip.push(box(50, 40, "i" + std::to_string(i)));
  const E tree = scrollable(column<int>({box(Length::fill(), 80, "top"),
                                         scrollable(strip).horizontal().width(Length::fill()).id("inner")}))
                     .height(100)
                     .id("outer");
  const auto laid = lay(tree, {120, 300}, {{key_of_id("inner"), 20}});
  // i0 lies at x -20..30, y 80..120: the inner viewport cuts x, the outer one cuts y.
  EXPECT_EQ(laid.visible_bounds("i0"), (Rectangle{0, 80, 30, 20}));
  // It starts at 150 - 20 = 130, past the inner viewport's width of 120, so no part is left
  // although its upper half is within the outer viewport's height.
  EXPECT_EQ(laid.visible_bounds("i3"), std::nullopt);  // x 130..180, beyond the inner viewport
}

// A container with clip() cuts like a viewport without any scrolling. It ends at y = 45 and "b"
// starts at 30, so 15 pixels of it show.
TEST(VisibleBounds, ClippedByAClippingContainer) {
  const E tree = container<int>(column<int>({box(40, 30, "a"), box(40, 30, "b")})).height(45).clip();
  const auto laid = lay(tree, {100, 100});
  EXPECT_EQ(laid.visible_bounds("a"), (Rectangle{0, 0, 40, 30}));
  EXPECT_EQ(laid.visible_bounds("b"), (Rectangle{0, 30, 40, 15}));
}

// The node exists and can be found, but a width of 0 leaves no area to show. Callers get no value
// instead of an empty rectangle.
TEST(VisibleBounds, ZeroSizedNodesAreNotVisible) {
  const auto laid = lay(E(column<int>({box(0, 10, "thin"), box(10, 10, "a")})), {100, 100});
  EXPECT_NE(laid.find_id("thin"), nullptr);
  EXPECT_EQ(laid.visible_bounds("thin"), std::nullopt);
}

}  // namespace
}  // namespace tessaron::ui

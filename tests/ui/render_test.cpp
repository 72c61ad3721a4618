// Small scenes painted in software, checked at chosen pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/painter.h"
#include "ui_fixture.h"

namespace tessaron::ui {
namespace {

using testing::render;
using testing::test_fonts;
using E = Element<int>;

const Color kRed{1, 0, 0, 1};

TEST(Painter, RoundedCornersAreAntiAliased) {
  Canvas canvas(20, 20);
  Painter(canvas).fill_box({0, 0, 20, 20}, 8, Color::white(), {}, 0);
  EXPECT_EQ(canvas.rgba(0, 0).a, 0);      // outside the arc
  EXPECT_EQ(canvas.rgba(10, 10).a, 255);  // inside
  EXPECT_EQ(canvas.rgba(10, 0).a, 255);   // the straight top edge is crisp
  // On the arc: centre (2.5, 2.5) lies 7.78 from the corner circle's centre (8, 8), radius 8.
  const int a = canvas.rgba(2, 2).a;
  EXPECT_GT(a, 150);
  EXPECT_LT(a, 215);
  // Symmetric in every corner.
  EXPECT_EQ(canvas.rgba(17, 2).a, a);
  EXPECT_EQ(canvas.rgba(2, 17).a, a);
  EXPECT_EQ(canvas.rgba(17, 17).a, a);
}

TEST(Painter, PerCornerRadii) {
  Canvas canvas(20, 20);
  Painter(canvas).fill_box({0, 0, 20, 20}, Radius{8, 0, 8, 0}, Color::white(), {}, 0);
  EXPECT_EQ(canvas.rgba(0, 0).a, 0);
  EXPECT_EQ(canvas.rgba(19, 0).a, 255);  // square top right
  EXPECT_EQ(canvas.rgba(19, 19).a, 0);
  EXPECT_EQ(canvas.rgba(0, 19).a, 255);  // square bottom left
}

TEST(Painter, BordersLieInsideTheBoundsAtTheirWidth) {
  Canvas canvas(20, 20);
  Painter(canvas).fill_box({0, 0, 20, 20}, 0, Color::transparent(), kRed, 3);
  for (int x : {0, 1, 2}) EXPECT_EQ(canvas.rgba(x, 10), (Rgba8{255, 0, 0, 255})) << x;
  EXPECT_EQ(canvas.rgba(3, 10).a, 0);
  EXPECT_EQ(canvas.rgba(10, 10).a, 0);
  EXPECT_EQ(canvas.rgba(19, 10), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(canvas.rgba(10, 17), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(canvas.rgba(10, 16).a, 0);
}

TEST(Painter, BorderOverBackground) {
  Canvas canvas(20, 20);
  Painter(canvas).fill_box({0, 0, 20, 20}, 0, Color{0, 0, 1, 1}, kRed, 1.5f);
  EXPECT_EQ(canvas.rgba(0, 10), (Rgba8{255, 0, 0, 255}));
  const Rgba8 half = canvas.rgba(1, 10);  // half border, half background
  EXPECT_NEAR(half.r, 128, 2);
  EXPECT_NEAR(half.b, 128, 2);
  EXPECT_EQ(canvas.rgba(2, 10), (Rgba8{0, 0, 255, 255}));
}

TEST(Painter, AlphaBlendsOverTransparentAndOverItself) {
  Canvas canvas(10, 10);
  Painter p(canvas);
  p.fill_box({0, 0, 10, 10}, 0, Color{1, 1, 1, 0.5f}, {}, 0);
  // Premultiplied in memory, straight when read back.
  EXPECT_EQ(canvas.pixel(5, 5), 0x80808080u);
  EXPECT_EQ(canvas.rgba(5, 5), (Rgba8{255, 255, 255, 128}));
  p.fill_box({0, 0, 5, 10}, 0, Color{1, 1, 1, 0.5f}, {}, 0);
  EXPECT_NEAR(canvas.rgba(2, 5).a, 191, 1);
  EXPECT_EQ(canvas.rgba(2, 5).r, 255);
  // Red at half over the white half.
  p.fill_box({5, 0, 5, 10}, 0, Color{1, 0, 0, 0.5f}, {}, 0);
  const Rgba8 mixed = canvas.rgba(7, 5);
  EXPECT_NEAR(mixed.a, 191, 1);
  EXPECT_EQ(mixed.r, 255);
  EXPECT_NEAR(mixed.g, 85, 2);  // 0.25 white over 0.75 total alpha
}

TEST(Painter, FractionalEdgesAreCoveredInProportion) {
  Canvas canvas(10, 4);
  Painter(canvas).fill_box({2.25f, 0, 5, 4}, 0, Color::white(), {}, 0);
  EXPECT_EQ(canvas.rgba(1, 1).a, 0);
  EXPECT_NEAR(canvas.rgba(2, 1).a, 191, 1);
  EXPECT_EQ(canvas.rgba(4, 1).a, 255);
  EXPECT_NEAR(canvas.rgba(7, 1).a, 64, 1);
}

TEST(Painter, ClipsNest) {
  Canvas canvas(20, 20);
  Painter p(canvas);
  p.push_clip({0, 0, 10, 20});
  p.push_clip({5, 5, 20, 20});
  p.fill_box({0, 0, 20, 20}, 0, kRed, {}, 0);
  p.pop_clip();
  p.pop_clip();
  EXPECT_EQ(canvas.rgba(7, 7).a, 255);
  EXPECT_EQ(canvas.rgba(12, 7).a, 0);  // outside the first clip
  EXPECT_EQ(canvas.rgba(7, 2).a, 0);   // outside the second
}

TEST(Painter, ScaledImagesAreFiltered) {
  // Black and white halves, doubled: the seam blends, the ends keep their colours.
  const std::vector<std::uint8_t> px = {0, 0, 0, 255, 255, 255, 255, 255};
  const Bitmap b = scale_rgba(px.data(), 2, 1, 8, 1);
  ASSERT_EQ(b.width, 8);
  const auto grey = [&](int x) { return unpremultiply(b.pixels[x]).r; };
  EXPECT_EQ(grey(0), 0);
  EXPECT_EQ(grey(7), 255);
  EXPECT_GT(grey(4), grey(3));
  EXPECT_GT(grey(3), 0);
  EXPECT_LT(grey(4), 255);
  // Shrinking averages: a 4 x 1 pattern of black and white becomes one grey pixel pair.
  const std::vector<std::uint8_t> stripes = {0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255};
  const Bitmap half = scale_rgba(stripes.data(), 4, 1, 1, 1);
  EXPECT_NEAR(unpremultiply(half.pixels[0]).r, 128, 20);
}

TEST(Painter, TransparentImagePixelsLendNoColour) {
  // A red pixel beside a fully transparent green one: the blend stays red.
  const std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 0};
  const Bitmap b = scale_rgba(px.data(), 2, 1, 4, 1);
  for (int x = 0; x < 4; ++x) {
    const Rgba8 c = unpremultiply(b.pixels[x]);
    if (c.a > 0) {
      EXPECT_EQ(c.g, 0) << x;
    }
  }
}

// ---------------------------------------------------------------------------
// Whole trees.

TEST(Render, ContainersDrawBackgroundAndBorder) {
  const E tree = container<int>(space(20, 20)).padding(5).style({kRed, {Color{0, 0, 1, 1}, 2, 0}, {}});
  const Canvas c = render(tree, {40, 40});
  EXPECT_EQ(c.rgba(0, 0), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(c.rgba(15, 15), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(c.rgba(29, 29), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(c.rgba(31, 31).a, 0);  // beyond the 30 x 30 container
}

TEST(Render, ClippingContainersCutTheirContent) {
  const E tree = container<int>(container<int>(space(30, 30)).background(kRed)).width(10).height(10).clip();
  const Canvas c = render(tree, {40, 40});
  EXPECT_EQ(c.rgba(5, 5).a, 255);
  EXPECT_EQ(c.rgba(15, 5).a, 0);
  const E unclipped = container<int>(container<int>(space(30, 30)).background(kRed)).width(10).height(10);
  // Without clip the child is still limited to its parent's room by layout.
  EXPECT_EQ(render(unclipped, {40, 40}).rgba(15, 5).a, 0);
}

TEST(Render, ScrolledContentIsClippedToTheViewport) {
  auto col = column<int>();
  for (int i = 0; i < 4; ++i) col.push(container<int>(space(Length::fill(), 20)).background(kRed));
  const E tree = column<int>(
      {scrollable(col).height(30), container<int>(space(Length::fill(), 10)).background(Color{0, 1, 0, 1})});
  const Canvas c = render(tree, {20, 60});
  EXPECT_EQ(c.rgba(5, 25), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(c.rgba(5, 35), (Rgba8{0, 255, 0, 255}));  // the content beyond 30 is cut
  EXPECT_EQ(c.rgba(5, 45).a, 0);
}

TEST(Render, ImagesArePlacedAtTheirBounds) {
  // 2 x 2: red, green / blue, white, at (10, 10) after padding.
  const RgbaImage img(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
  const Canvas c = render(E(container<int>(image(img)).padding(10)), {30, 30});
  EXPECT_EQ(c.rgba(10, 10), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(c.rgba(11, 10), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(c.rgba(10, 11), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(c.rgba(11, 11), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(c.rgba(9, 10).a, 0);
  EXPECT_EQ(c.rgba(12, 12).a, 0);
}

TEST(Render, ContainImagesAreCentredInTheirBox) {
  const RgbaImage img(2, 1, std::vector<std::uint8_t>(8, 255));
  const Canvas c = render(E(image(img).width(20).height(20)), {20, 20});
  // 20 x 10, centred vertically: rows 5 to 14.
  EXPECT_EQ(c.rgba(10, 4).a, 0);
  EXPECT_EQ(c.rgba(10, 5).a, 255);
  EXPECT_EQ(c.rgba(10, 14).a, 255);
  EXPECT_EQ(c.rgba(10, 15).a, 0);
}

TEST(Render, ImagesTakeARadiusAndAnOpacity) {
  const RgbaImage img(1, 1, {0, 0, 255, 255});
  const Canvas c = render(E(image(img).fit(ContentFit::Fill).width(20).height(20).radius(6).opacity(0.5f)), {20, 20});
  // Half the alpha in the middle, none at the cut corners, a blend on their curve.
  EXPECT_EQ(c.rgba(10, 10), (Rgba8{0, 0, 255, 128}));
  EXPECT_EQ(c.rgba(0, 0).a, 0);
  EXPECT_EQ(c.rgba(19, 19).a, 0);
  EXPECT_GT(c.rgba(1, 1).a, 0);
  EXPECT_LT(c.rgba(1, 1).a, 128);
  // The edges away from the corners are whole.
  EXPECT_EQ(c.rgba(0, 10).a, 128);
  EXPECT_EQ(c.rgba(10, 19).a, 128);
  // An opaque image without a radius is drawn as it was.
  const Canvas plain = render(E(image(img).fit(ContentFit::Fill).width(20).height(20)), {20, 20});
  EXPECT_EQ(plain.rgba(0, 0), (Rgba8{0, 0, 255, 255}));
}

struct Ink {
  int top = -1;
  int bottom = -1;
  Rgba8 strongest;
};

Ink ink_of(const Canvas& c) {
  Ink ink;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const Rgba8 p = c.rgba(x, y);
      if (p.a == 0) continue;
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
      if (p.a > ink.strongest.a) ink.strongest = p;
    }
  }
  return ink;
}

TEST(Render, TextSitsOnItsBaselineInItsColour) {
  const float size = 20;
  const Canvas c = render(E(text("H").size(size).color(kRed)), {40, 40});
  const Ink ink = ink_of(c);
  const FontMetrics m = test_fonts().metrics(size);
  // The face's ascent-to-descent box is centred in the 26-pixel line.
  const int baseline = static_cast<int>(std::lround((size * 1.3f - (m.ascent - m.descent)) / 2 + m.ascent));
  EXPECT_EQ(ink.bottom, baseline - 1);                           // "H" stands on the baseline
  EXPECT_NEAR(ink.top, baseline - std::lround(0.73 * size), 1);  // cap height of a sans-serif face
  EXPECT_EQ(ink.strongest, (Rgba8{255, 0, 0, 255}));
}

TEST(Render, TextTakesTheColourOfTheButtonItSitsIn) {
  ButtonStyle style;
  style.normal = {std::nullopt, {}, Color{0, 1, 0, 1}};
  const Canvas c = render(E(button<int>(text("H").size(20)).style(style).on_press(1)), {60, 40});
  EXPECT_EQ(ink_of(c).strongest, (Rgba8{0, 255, 0, 255}));
}

TEST(Render, CentredTextLinesAreCentredOneByOne) {
  const E tree = text("I\nIIIIIIII").size(20).color(kRed).align_x(Alignment::Center).width(100);
  const Canvas c = render(tree, {100, 60});
  // The short first line's ink lies around the middle of the 100-pixel box.
  int left = -1;
  int right = -1;
  for (int x = 0; x < 100; ++x) {
    for (int y = 0; y < 26; ++y) {
      if (c.rgba(x, y).a > 0) {
        if (left < 0) left = x;
        right = x;
      }
    }
  }
  ASSERT_GE(left, 0);
  EXPECT_NEAR((left + right) / 2.0, 50, 2);
}

TEST(Render, RenderingIsDeterministic) {
  const E tree = column<int>(
      {text("Tessaron").size(13), container<int>(space(50, 20)).style({kRed, {Color::white(), 1.5f, 6}, {}})});
  EXPECT_EQ(render(tree, {100, 60}), render(tree, {100, 60}));
}

TEST(Render, FramesWriteAsPng) {
  const Canvas c = render(E(container<int>(space(8, 8)).background(Color{1, 0, 0, 0.5f})), {8, 8});
  const auto path = std::filesystem::temp_directory_path() / "tessaron_ui_render_test.png";
  ASSERT_TRUE(write_png(c, path).ok());
  EXPECT_GT(std::filesystem::file_size(path), 8u);
  std::filesystem::remove(path);
  EXPECT_FALSE(write_png(Canvas(), path).ok());
}

}  // namespace
}  // namespace tessaron::ui

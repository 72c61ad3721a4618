/*
 * Checks how a window becomes a thumbnail. The window is asked to paint, the BGRA pixels are
 * sampled to the clamped width with the nearest source pixel, swapped to RGBA and made opaque. A
 * pass does this for several windows on one shared canvas and counts those that failed. If a
 * window's picture comes out in one colour and a fallback is given, the pass may copy the window's
 * area from the screen instead, provided no other program's window lies over it. The fake desktop
 * counts paints, passes and screen copies, which shows what was skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/window_capture.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

class WindowCapture : public ::testing::Test {
 protected:
  // The window gets no pixels of its own, so unless a test fills them in, a capture gives opaque
  // black.
  WindowHandle window_of_size(std::int32_t width, std::int32_t height) {
    FakeWindow window;
    window.rect = {50, 60, width, height};
    return desktop.add_window(window);
  }

  std::array<std::uint8_t, 4> pixel(const RgbaImage& image, std::uint32_t row, std::uint32_t column) {
    // Rows follow each other without padding, four bytes per pixel. The row is widened first so
    // that the product is not computed in 32 bits. Row and column must lie inside the image;
    // nothing checks them here.
    const auto at = (std::size_t{row} * image.width() + column) * 4;
    const auto p = image.pixels();
    return {p[at], p[at + 1], p[at + 2], p[at + 3]};
  }

  FakeDesktop desktop;
};

// Every byte of a picture as it was made when the whole full-size buffer was
// swapped to RGBA (and made opaque) first and then scaled.
TEST_F(WindowCapture, OnlyTheSampledPixelsAreSwappedAndThePictureIsUnchanged) {
  struct Case {
    std::int32_t width, height;
    std::uint32_t thumbnail;
  };
  // The cases shrink, enlarge and use uneven ratios. Their widths lie within 60 to 960, so
  // clamping leaves them alone and the expected picture can use them directly.
  const Case cases[] = {{1920, 1080, 240}, {333, 777, 240}, {61, 10, 60}, {100, 100, 960}};
  for (const auto& c : cases) {
    FakeWindow window;
    window.rect = {0, 0, c.width, c.height};
    window.pixels.resize(std::size_t(c.width) * c.height * 4);
    // With i * 7 alone the bytes would repeat every 64 pixels and a wrong column could still
    // match; adding i / 5 breaks that. The fourth bytes vary as well, which shows that they are
    // overwritten.
    for (std::size_t i = 0; i < window.pixels.size(); ++i) window.pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 5);
    std::vector<std::uint8_t> rgba = window.pixels;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
      std::swap(rgba[i], rgba[i + 2]);
      rgba[i + 3] = 255;  // a window's picture is opaque, whatever the fourth byte held
    }
    // The height comes from the same function the capture relies on, so this test compares pixels
    // only; heights have their own tests.
    const auto height = scaled_height(c.thumbnail, c.width, c.height);
    const auto expected = scale_nearest(rgba, c.width, c.height, c.thumbnail, height);

    const auto picture = capture_window(desktop, desktop, desktop.add_window(window), c.thumbnail);
    ASSERT_TRUE(picture.has_value()) << c.width << "x" << c.height;
    EXPECT_TRUE(std::equal(picture->pixels().begin(), picture->pixels().end(), expected.begin(), expected.end()))
        << c.width << "x" << c.height;
  }
}

TEST_F(WindowCapture, ThumbnailWidthIsClamped) {
  struct Case {
    std::uint32_t configured, used;
  };
  // Both limits are inclusive: 60 and 960 pass unchanged, and a configured 0 becomes 60 instead of
  // an empty picture.
  const Case cases[] = {{0, 60}, {30, 60}, {60, 60}, {61, 61}, {240, 240}, {960, 960}, {961, 960}, {5000, 960}};
  for (const auto& c : cases) EXPECT_EQ(clamped_thumbnail_width(c.configured), c.used) << c.configured;
}

TEST_F(WindowCapture, PictureSizes) {
  struct Case {
    std::int32_t width, height;
    std::uint32_t thumbnail;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
  };
  // A window needs at least 10 pixels in each direction: 10 x 10 is captured, while 9 in either
  // one gives nothing. Otherwise the height is the thumbnail width times height over width, for
  // example 240 * 1080 / 1920 = 135.
  const Case cases[] = {
      {1920, 1080, 240, {{240, 135}}}, {100, 10, 60, {{60, 6}}},
      {2000, 10, 60, {{60, 1}}},   // 0.3 truncates to 0, raised to 1
      {14, 119, 60, {{60, 509}}},  // 32-bit float arithmetic: 509.99997, not 510
      {10, 10, 60, {{60, 60}}},        {9, 500, 240, std::nullopt},
      {500, 9, 240, std::nullopt},     {0, 0, 240, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto picture = capture_window(desktop, desktop, window_of_size(c.width, c.height), c.thumbnail);
    // Stops at a mismatch, so below this line a missing picture is an expected one and c.size can
    // be read whenever there is a picture.
    ASSERT_EQ(picture.has_value(), c.size.has_value()) << c.width << "x" << c.height;
    if (!picture) continue;
    EXPECT_EQ(std::pair(picture->width(), picture->height()), *c.size) << c.width << "x" << c.height;
  }
}

TEST_F(WindowCapture, ScaledHeightSaturates) {
  EXPECT_EQ(scaled_height(240, 1920, 1080), 135u);
  EXPECT_EQ(scaled_height(60, 2000, 10), 1u);
  EXPECT_EQ(scaled_height(60, -10, 10), 1u);  // negative: 0, then raised to 1
  // 960 * 2147483647 is far beyond 32 bits, so the result stays at the largest unsigned value
  // instead of wrapping.
  EXPECT_EQ(scaled_height(960, 1, 2147483647), 4294967295u);
}

TEST_F(WindowCapture, ConvertsToRgbaAndSamplesNearestPixels) {
  // Left half blue, right half red, as the system delivers it (B, G, R, A).
  const auto window = window_of_size(20, 10);
  auto& pixels = desktop.window(window).pixels;
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 20; ++column) {
      const bool left = column < 10;
      pixels.insert(pixels.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
    }
  }
  const auto picture = capture_window(desktop, desktop, window, 60);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->height(), 30u);
  EXPECT_EQ(pixel(*picture, 0, 0), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
  // Twenty columns onto 60 is a step of a third: output column 29 falls on source column 9, the
  // last blue one, and column 30 on 10, the first red one. Row 29 falls on source row 9, the last
  // one.
  EXPECT_EQ(pixel(*picture, 29, 29), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(*picture, 29, 30), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(*picture, 0, 59), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
}

TEST_F(WindowCapture, ColumnsAreChosenWithFloatSteps) {
  // 70 source columns onto 60: output column 54 takes source column 62
  // (54 * 1.1666666f = 62.99999), where exact arithmetic would give 63.
  std::vector<std::uint8_t> source;
  // The first byte of each pixel is its column number, so the scaled bytes tell directly which
  // column was read. Scaling does not swap channels.
  for (std::uint8_t column = 0; column < 70; ++column) source.insert(source.end(), {column, 0, 0, 255});
  const auto scaled = scale_nearest(source, 70, 1, 60, 1);
  EXPECT_EQ(scaled[54 * 4], 62);
  // 59 * 70 / 60 is about 68.8 and is cut to 68, so the last source column, 69, is not sampled at
  // all.
  EXPECT_EQ(scaled[59 * 4], 68);
}

TEST_F(WindowCapture, SmallSourcesAreRepeatedAndLargeOnesSkipped) {
  const std::vector<std::uint8_t> two_by_two = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4};
  // The step is 0.5, so the positions 0, 0.5, 1 and 1.5 are cut to 0, 0, 1 and 1: each source
  // pixel becomes a block of 2 x 2.
  const auto up = scale_nearest(two_by_two, 2, 2, 4, 4);
  std::vector<std::uint8_t> first_bytes;
  for (std::size_t i = 0; i < up.size(); i += 4) first_bytes.push_back(up[i]);
  EXPECT_EQ(first_bytes, (std::vector<std::uint8_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
  // The same 16 bytes are now read as one row of four pixels, with a step of 2.
  const auto down = scale_nearest(two_by_two, 4, 1, 2, 1);  // columns 0 and 2
  EXPECT_EQ(down, (std::vector<std::uint8_t>{1, 1, 1, 1, 3, 3, 3, 3}));
}

TEST_F(WindowCapture, PixelsOutsideTheSourceStayZero) {
  // A buffer shorter than its stated size leaves the missing rows black.
  const std::vector<std::uint8_t> one_row = {9, 9, 9, 9, 9, 9, 9, 9};
  const auto scaled = scale_nearest(one_row, 2, 2, 2, 2);
  EXPECT_EQ(scaled, (std::vector<std::uint8_t>{9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// A single capture gives what was painted; a pass judges it (is_one_colour).
TEST_F(WindowCapture, AWindowThatPaintsNothingGivesAnOpaqueBlackPicture) {
  const auto window = window_of_size(300, 200);
  const auto picture = capture_window(desktop, desktop, window, 240);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 240u);
  // 240 * 200 / 300 = 160.
  EXPECT_EQ(picture->height(), 160u);
  EXPECT_EQ(pixel(*picture, 80, 120), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
  EXPECT_TRUE(is_one_colour(*picture));
}

TEST_F(WindowCapture, UnreadablePixelsOrAVanishedWindowGiveNothing) {
  const auto window = window_of_size(300, 200);
  desktop.window(window).pixels_unreadable = true;
  EXPECT_EQ(capture_window(desktop, desktop, window, 240), std::nullopt);
  desktop.close_window(window);
  EXPECT_EQ(capture_window(desktop, desktop, window, 240), std::nullopt);
  // The single paint is that of the unreadable window; the closed one is given up before it is
  // asked to paint.
  EXPECT_EQ(desktop.paints(), 1u);
}

// A pass announces its largest width and height before the first paint (here
// from two different windows), so the shared canvas is made once; it gives the
// same pictures as single captures, skips what cannot be captured and ends.
TEST_F(WindowCapture, APassIsSizedOnceForItsLargestWindowAndGivesTheSinglePictures) {
  // Adds a window whose bytes depend on the seed, so the three good windows give different
  // pictures and a mix-up would show.
  const auto painted = [&](std::int32_t width, std::int32_t height, std::uint8_t seed) {
    FakeWindow window;
    window.rect = {0, 0, width, height};
    window.pixels.resize(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < window.pixels.size(); ++i) window.pixels[i] = static_cast<std::uint8_t>(i * seed);
    return desktop.add_window(window);
  };
  const auto small = painted(300, 200, 3);
  const auto wide = painted(1200, 100, 5);
  const auto tall = painted(400, 900, 7);
  const auto tiny = window_of_size(9, 500);
  const auto unreadable = window_of_size(2000, 2000);
  desktop.window(unreadable).pixels_unreadable = true;
  const auto gone = window_of_size(300, 300);
  desktop.close_window(gone);

  // The failing windows stand between the good ones, which shows that a failure does not end the
  // pass or shift later results.
  const std::vector<WindowHandle> order = {small, tiny, wide, unreadable, gone, tall};
  const auto pass = capture_windows(desktop, desktop, order, 120);

  // The unreadable window counts: it is the largest the pass paints.
  EXPECT_EQ(desktop.capture_passes_begun(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{2000, 2000}}));
  EXPECT_EQ(desktop.capture_passes_ended(), 1u);
  // These are the window under 10 pixels wide, the unreadable one and the closed one.
  EXPECT_EQ(pass.failed, 3u);
  ASSERT_EQ(pass.pictures.size(), 3u);
  const WindowHandle captured[] = {small, wide, tall};
  for (std::size_t i = 0; i < 3; ++i) {
    // Pictures keep the order of the request, and each carries its handle, since failures leave no
    // gap in the list.
    EXPECT_EQ(pass.pictures[i].first, captured[i]);
    EXPECT_EQ(pass.pictures[i].second, capture_window(desktop, desktop, captured[i], 120)) << i;
  }
}

TEST_F(WindowCapture, APassWithNothingToPaintAnnouncesNothingAndStillEnds) {
  const auto tiny = window_of_size(5, 5);
  const std::vector<WindowHandle> order = {tiny};
  const auto pass = capture_windows(desktop, desktop, order, 240);
  EXPECT_TRUE(pass.pictures.empty());
  EXPECT_EQ(pass.failed, 1u);
  // No canvas size is announced, yet the end is still reported, so an implementation of the
  // capture interface must accept an end without a beginning.
  EXPECT_TRUE(desktop.capture_passes_begun().empty());
  EXPECT_EQ(desktop.capture_passes_ended(), 1u);
  EXPECT_EQ(desktop.paints(), 0u);
}

TEST_F(WindowCapture, AWindowThatDoesNotAnswerIsNotAskedToPaint) {
  const auto hung = window_of_size(300, 200);
  desktop.window(hung).answers = false;
  const auto healthy = window_of_size(300, 200);
  EXPECT_EQ(capture_window(desktop, desktop, hung, 240), std::nullopt);
  // The window is ruled out before the paint request, which a program that does not answer could
  // hold up.
  EXPECT_EQ(desktop.paints(), 0u);
  EXPECT_TRUE(capture_window(desktop, desktop, healthy, 240));
  EXPECT_EQ(desktop.paints(), 1u);
  // Once it answers again it is painted as before.
  desktop.window(hung).answers = true;
  EXPECT_TRUE(capture_window(desktop, desktop, hung, 240));
}

// Windows that paint nothing when asked, as other programs' windows do under
// Wine, shown on a screen with our shelf docked at the left.
class ScreenFallbackCapture : public WindowCapture {
 protected:
  // The shelf belongs to this process, so it does not count as another program's window over the
  // target; its strip is cut off instead.
  static constexpr ProcessId kOwn = 4242;

  ScreenFallbackCapture() { desktop.set_current_process(kOwn); }

  // A window of (b, g, r), its lower half at half that brightness unless it is one colour.
  static FakeWindow shown_window(Rect rect, std::uint8_t b, std::uint8_t g, std::uint8_t r, bool one_colour = false) {
    FakeWindow window;
    window.rect = rect;
    // The pixels below are what the screen shows; asking the window itself to paint yields
    // nothing.
    window.paints_when_asked = false;
    window.pixels.resize(std::size_t(rect.width) * rect.height * 4);
    // Counted in bytes. With an even height the middle falls on the start of a row, so the two
    // brightnesses meet at a clean horizontal line.
    const std::size_t half = window.pixels.size() / 2;
    for (std::size_t i = 0; i < window.pixels.size(); i += 4) {
      // Shifting by one halves a value, 200 to 100. The two shades keep the screen copy from being
      // rejected as a picture of one colour.
      const int shift = (i >= half && !one_colour) ? 1 : 0;
      window.pixels[i] = static_cast<std::uint8_t>(b >> shift);
      window.pixels[i + 1] = static_cast<std::uint8_t>(g >> shift);
      window.pixels[i + 2] = static_cast<std::uint8_t>(r >> shift);
      window.pixels[i + 3] = 255;
    }
    return window;
  }

  // Call this before adding the window under test: windows are added from the top down, and the
  // shelf has to lie above it.
  WindowHandle add_shelf() {
    FakeWindow shelf = shown_window({0, 0, 200, 1080}, 0, 0, 255);
    shelf.pid = kOwn;
    return desktop.add_window(shelf);
  }

  CapturedPass pass_of(WindowHandle window, std::optional<WindowHandle> shelf, bool fallback = true) {
    const std::vector<WindowHandle> order = {window};
    // An absent fallback forbids screen copies altogether, whereas a fallback without a shelf
    // allows them and cuts nothing off.
    return capture_windows(desktop, desktop, order, 120, nullptr,
                           fallback ? std::optional<ScreenFallback>(ScreenFallback{shelf}) : std::nullopt);
  }
};

TEST_F(ScreenFallbackCapture, AnUncoveredWindowIsTakenFromTheScreenLessTheShelfsStrip) {
  const auto shelf = add_shelf();
  const auto window = desktop.add_window(shown_window({0, 100, 800, 400}, 0, 200, 0));
  const auto pass = pass_of(window, shelf);
  ASSERT_EQ(pass.pictures.size(), 1u);
  EXPECT_EQ(pass.from_screen, 1u);
  // The window covers columns 0 to 799 and the shelf 0 to 199, so only the 600 columns from 200 on
  // are copied.
  EXPECT_EQ(desktop.screen_copy_areas(), std::vector<Rect>{(Rect{200, 100, 600, 400})});
  const RgbaImage& picture = pass.pictures[0].second;
  // The part beside the shelf, 600 x 400, at the thumbnail width.
  EXPECT_EQ(picture.width(), 120u);
  EXPECT_EQ(picture.height(), 80u);
  // The window's two greens, nothing of the shelf's red.
  for (std::uint32_t row = 0; row < picture.height(); ++row) {
    // 400 rows onto 80 is a step of 5, so output row 40 reads source row 200, the first of the
    // darker half.
    const std::uint8_t green = row < picture.height() / 2 ? 200 : 100;
    for (std::uint32_t column = 0; column < picture.width(); ++column) {
      ASSERT_EQ(pixel(picture, row, column), (std::array<std::uint8_t, 4>{0, green, 0, 255})) << row << "," << column;
    }
  }
}

TEST_F(ScreenFallbackCapture, AnEmptyCaptureFailsWhenTheScreenCannotStandIn) {
  const struct {
    const char* what;
    bool covered;
    bool one_colour_on_screen;
    bool fallback;
    std::size_t screen_copies;
  } cases[] = {
      {"another program's window lies over it", true, false, true, 0},
      {"the screen shows one colour there too", false, true, true, 1},
      {"no fallback asked for", false, false, false, 0},
  };
  for (const auto& c : cases) {
    FakeDesktop fresh;
    fresh.set_current_process(kOwn);
    // Added first, so it lies above the window, and it shares an area of 300 x 50 pixels with it.
    // A partial cover is enough to rule out the screen.
    if (c.covered) fresh.add_window(shown_window({700, 450, 300, 300}, 10, 10, 10));
    const FakeWindow shown = shown_window({300, 100, 800, 400}, 0, 200, 0, c.one_colour_on_screen);
    const auto window = fresh.add_window(shown);
    const std::vector<WindowHandle> order = {window};
    const auto pass = capture_windows(fresh, fresh, order, 120, nullptr,
                                      c.fallback ? std::optional<ScreenFallback>(ScreenFallback{}) : std::nullopt);
    EXPECT_TRUE(pass.pictures.empty()) << c.what;
    EXPECT_EQ(pass.failed, 1u) << c.what;
    EXPECT_EQ(fresh.screen_copies(), c.screen_copies) << c.what;
  }
}

TEST_F(ScreenFallbackCapture, AWindowThatPaintsItselfIsNeverCopiedFromTheScreen) {
  FakeWindow window = shown_window({300, 100, 800, 400}, 0, 200, 0);
  // Its own picture has two shades and so passes as a real one; the fallback is offered but not
  // needed.
  window.paints_when_asked = true;
  const auto pass = pass_of(desktop.add_window(window), std::nullopt);
  EXPECT_EQ(pass.pictures.size(), 1u);
  EXPECT_EQ(pass.from_screen, 0u);
  EXPECT_EQ(desktop.screen_copies(), 0u);
}

TEST(OneColour, APictureOfOneColourShowsNothing) {
  const auto picture = [](std::vector<std::uint8_t> pixels) { return RgbaImage(2, 1, std::move(pixels)); };
  EXPECT_TRUE(is_one_colour(picture({0, 0, 0, 0, 0, 0, 0, 0})));
  EXPECT_TRUE(is_one_colour(picture({255, 255, 255, 255, 255, 255, 255, 255})));
  // One differing byte is enough, and the next line shows that alpha counts like the colours.
  EXPECT_FALSE(is_one_colour(picture({255, 255, 255, 255, 255, 255, 254, 255})));
  EXPECT_FALSE(is_one_colour(picture({0, 0, 0, 0, 0, 0, 0, 1})));
  // An image without pixels has nothing that differs, so it counts as one colour and as showing
  // nothing.
  EXPECT_TRUE(is_one_colour(RgbaImage()));
}

}  // namespace
}  // namespace tessaron

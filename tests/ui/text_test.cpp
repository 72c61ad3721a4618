// Text: UTF-8 decoding, the face fallback chain, shaping and line breaking.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ui_fixture.h"

namespace tessaron::ui {
namespace {

using testing::test_fonts;

// Checks text handling from raw bytes to laid-out lines. The decoding test goes through this
// helper, which relies on next_codepoint moving the position forward on every call, since nothing
// else ends the loop. The later tests load faces from the default font file, alone, behind a stub
// face, or through the fixture's shared Fonts.
std::vector<char32_t> decode(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t pos = 0; pos < s.size();) out.push_back(next_codepoint(s, pos));
  return out;
}

TEST(Text, DecodesUtf8AndReplacesBrokenBytes) {
  EXPECT_EQ(decode("A\xC3\xA9\xE2\x96\xBE\xF0\x9F\x98\x80"), (std::vector<char32_t>{U'A', U'é', U'▾', U'😀'}));
  // The literal is split because a hex escape takes every hex digit after it, and 'a' is one.
  EXPECT_EQ(decode("\xFF"
                   "a"),
            (std::vector<char32_t>{0xFFFD, U'a'}));
  // E2 opens a three-byte sequence; with the third byte absent, each byte left becomes its own
  // U+FFFD.
  EXPECT_EQ(decode("\xE2\x96"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));  // cut short
  EXPECT_EQ(decode("\xC3"
                   "a"),
            (std::vector<char32_t>{0xFFFD, U'a'}));
}

TEST(Text, TheDefaultFaceLoadsAndNamesItself) {
  ASSERT_FALSE(test_fonts().empty()) << "missing " << kDefaultFontPath;
  std::ifstream in(kDefaultFontPath, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(truetype_family_name(bytes), "DejaVu Sans");
  // The file calls itself "DejaVu Sans", so this match must ignore case.
  EXPECT_NE(load_truetype_family(bytes, "dejavu sans"), nullptr);
  EXPECT_EQ(load_truetype({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), nullptr);
  EXPECT_EQ(load_truetype_file("/nonexistent/font.ttf"), nullptr);
}

// A face with one glyph, 'A', 10 pixels wide at any size: what a platform
// rasteriser plugged in behind the interface looks like.
class OneGlyphFace final : public GlyphRasterizer {
 public:
  // Index 0 means the face has no such glyph, which sends 'B' on to the next face.
  std::uint32_t glyph_index(char32_t c) const override { return c == U'A' ? 7 : 0; }
  FontMetrics metrics(float size) const override { return {size * 0.8f, -size * 0.2f, 0}; }
  float advance(std::uint32_t, float) const override { return 10; }
  float kerning(std::uint32_t, std::uint32_t, float) const override { return 0; }
  GlyphMask rasterize(std::uint32_t, float, float) const override {
    return {2, 2, 0, -2, std::vector<std::uint8_t>(4, 255)};
  }
};

TEST(Text, CharactersAFaceLacksComeFromTheNextFace) {
  std::vector<std::unique_ptr<GlyphRasterizer>> faces;
  faces.push_back(std::make_unique<OneGlyphFace>());
  faces.push_back(load_truetype_file(kDefaultFontPath));
  Fonts fonts(std::move(faces));
  const auto shaped = fonts.shape("AB", 16, 20, 1000);
  ASSERT_EQ(shaped->glyphs.size(), 2u);
  EXPECT_EQ(shaped->glyphs[0].face, 0);
  EXPECT_EQ(shaped->glyphs[1].face, 1);
  // 'B' starts where the stub's 'A' ends: advance 10, no kerning.
  EXPECT_FLOAT_EQ(shaped->glyphs[1].x, 10);
  EXPECT_EQ(fonts.mask(0, 7, 16, 0).width, 2);
}

TEST(Text, LinesBreakAtSpacesAndLineFeeds) {
  Fonts& fonts = test_fonts();
  const float word = fonts.shape("word", 10, 13, 1e9f)->bounds.width;
  // One and a half words of room fits the first word but not both.
  const auto two = fonts.shape("word word", 10, 13, word * 1.5f);
  ASSERT_EQ(two->lines.size(), 2u);
  EXPECT_FLOAT_EQ(two->lines[0].width, word);  // the space at the break takes no room
  EXPECT_FLOAT_EQ(two->lines[1].width, word);
  EXPECT_FLOAT_EQ(two->bounds.height, 26);
  // The empty line between the two feeds counts as a line.
  const auto feeds = fonts.shape("a\n\nb", 10, 13, 1e9f);
  EXPECT_EQ(feeds->lines.size(), 3u);
  // A word longer than the line breaks inside.
  const auto long_word = fonts.shape("wordwordword", 10, 13, word * 1.2f);
  // Three words of letters at 1.2 words a line need at least 2.5 lines, so three.
  EXPECT_EQ(long_word->lines.size(), 3u);
  for (const auto& line : long_word->lines) EXPECT_LE(line.width, word * 1.2f);
}

TEST(Text, CaretBoundariesFollowCharactersNotBytes) {
  const auto b = test_fonts().boundaries("aé", 16);
  // 'é' takes two bytes, so offset 2, inside it, is no caret position.
  EXPECT_EQ(b.offsets, (std::vector<std::size_t>{0, 1, 3}));
  ASSERT_EQ(b.x.size(), 3u);
  EXPECT_FLOAT_EQ(b.x[0], 0);
  EXPECT_GT(b.x[1], 0);
  EXPECT_GT(b.x[2], b.x[1]);
}

}  // namespace
}  // namespace tessaron::ui

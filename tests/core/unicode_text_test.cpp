/*
 * Checks case mapping and trimming on UTF-8 text. Both work on whole characters, and bytes that
 * form none are passed through.
 */
#include "core/unicode_text.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

TEST(TextCase, MapsEveryScriptAndExpandsWhereUnicodeSays) {
  struct Case {
    std::string text;
    std::string lower;
    std::string upper;
  };
  const Case cases[] = {
      {"Left", "left", "LEFT"},
      {"", "", ""},
      {"\u00c9meraude \u00df", "\u00e9meraude \u00df", "\u00c9MERAUDE SS"},
      {"\u0130stanbul", "i\u0307stanbul", "\u0130STANBUL"},
      {"\u212a", "k", "\u212a"},
      {"\u0131\u017f", "\u0131\u017f", "IS"},
      {"\u03a3\u03bf\u03c6\u03af\u03b1", "\u03c3\u03bf\u03c6\u03af\u03b1", "\u03a3\u039f\u03a6\u038a\u0391"},
      {"\u0416\u0443\u043a", "\u0436\u0443\u043a", "\u0416\u0423\u041a"},
      {"\ufb01", "\ufb01", "FI"},
      {"\U00010400\U00010428", "\U00010428\U00010428", "\U00010400\U00010400"},  // Deseret, four-byte forms
      {"\u4e2d\u6587 123", "\u4e2d\u6587 123", "\u4e2d\u6587 123"},
      {"a\xFFZ", "a\xFFz", "A\xFFZ"},  // stray bytes pass through
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::to_lower(c.text), c.lower) << c.text;
    EXPECT_EQ(text::to_upper(c.text), c.upper) << c.text;
  }
}

TEST(TextCase, UpperFirstTouchesOnlyTheFirstCharacter) {
  EXPECT_EQ(text::upper_first("left"), "Left");
  EXPECT_EQ(text::upper_first("blue sky"), "Blue sky");
  EXPECT_EQ(text::upper_first("\u00e9t\u00e9"), "\u00c9t\u00e9");
  // The first character takes its full upper case, two letters here, and the rest is left alone.
  EXPECT_EQ(text::upper_first("\u00dfe"), "SSe");
  EXPECT_EQ(text::upper_first(""), "");
  EXPECT_EQ(text::upper_first("Top"), "Top");
}

TEST(TextTrim, StripsUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(text::trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(text::trim("\u3000\u00a0x\u2029\u0085"), "x");
  EXPECT_EQ(text::trim("\u200bx"), "\u200bx");  // zero-width space is not white space
  EXPECT_EQ(text::trim("\x1fx"), "\x1fx");
  EXPECT_EQ(text::trim("   "), "");
  EXPECT_EQ(text::trim_start("  a  "), "a  ");
  // 0xA0 is also the last byte of a no-break space in UTF-8, so trimming byte by byte would
  // wrongly remove it.
  EXPECT_EQ(text::trim("x\xA0"), "x\xA0");  // a lone continuation byte is not a character
}

}  // namespace
}  // namespace tessaron

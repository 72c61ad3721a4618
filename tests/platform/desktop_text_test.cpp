/*
 * Pins the exact results of converting text between UTF-16 and UTF-8, with U+FFFD standing in for
 * input that cannot be decoded.
 */
#include <gtest/gtest.h>

#include "platform/desktop_text.h"

namespace tessaron {
namespace {

TEST(DesktopText, Utf16ToUtf8ReplacesOnlyUnpairedSurrogates) {
  struct Case {
    std::u16string units;
    std::string text;
  };
  const Case cases[] = {
      {u"", ""},
      {u"Notepad", "Notepad"},
      {u"caf\u00e9 \u2014 \u6587", "caf\xc3\xa9 \xe2\x80\x94 \xe6\x96\x87"},
      {u"\U0001F600", "\xf0\x9f\x98\x80"},  // a surrogate pair
      {std::u16string{u'a', char16_t(0xD83D), u'b'},
       "a\xef\xbf\xbd"
       "b"},                                                                             // lone high surrogate
      {std::u16string{char16_t(0xDE00), u'x'}, "\xef\xbf\xbdx"},                         // lone low surrogate
      {std::u16string{u'x', char16_t(0xD83D)}, "x\xef\xbf\xbd"},                         // high surrogate at the end
      {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xef\xbf\xbd\xef\xbf\xbd"},  // reversed pair
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_from_utf16(c.units), c.text);
}

TEST(DesktopText, Utf8ToUtf16RoundTripsAndReplacesBrokenBytes) {
  EXPECT_EQ(utf16_from_utf8("C:\\Windows\\System32\\notepad.exe"), u"C:\\Windows\\System32\\notepad.exe");
  EXPECT_EQ(utf16_from_utf8("\xf0\x9f\x98\x80\xc3\xa9"), u"\U0001F600\u00e9");
  EXPECT_EQ(utf16_from_utf8("a\xff"
                            "b"),
            u"a\uFFFDb");
  EXPECT_EQ(utf16_from_utf8("\xc3"), u"\uFFFD");                      // cut short
  // Replacement goes byte by byte: these two bytes give two U+FFFD, and the three-byte surrogate
  // below gives three.
  EXPECT_EQ(utf16_from_utf8("\xc0\xaf"), u"\uFFFD\uFFFD");            // overlong
  EXPECT_EQ(utf16_from_utf8("\xed\xa0\x80"), u"\uFFFD\uFFFD\uFFFD");  // an encoded surrogate
}

}  // namespace
}  // namespace tessaron

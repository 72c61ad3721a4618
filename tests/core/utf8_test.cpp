/*
 * Checks that encoding a code point gives the expected bytes and that decoding them returns it.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaron {
namespace {

// Each length's first and last code point: the encoder's boundaries, read
// back by the decoder.
TEST(Utf8, EncodesEveryLengthAndDecodesItBack) {
  struct Case {
    char32_t code;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {U'\0', std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    // The leading "x" shows that the encoder appends, and makes the decoder start at offset 1. For
    // 0x80 the text is three bytes and the decoded length 2.
    std::string out = "x";
    append_utf8(out, c.code);
    // C++20 streams refuse a char32_t, hence the cast.
    EXPECT_EQ(out, "x" + c.bytes) << static_cast<unsigned>(c.code);
    const auto step = decode_utf8(out, 1);
    EXPECT_TRUE(step.valid);
    EXPECT_EQ(step.code, c.code);
    EXPECT_EQ(step.length, c.bytes.size());
  }
}

}  // namespace
}  // namespace tessaron

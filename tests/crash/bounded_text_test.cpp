// The crash report's writer: numbers as the report prints them, and a buffer
// that is never overrun, whatever is written into it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "crash/bounded_text.h"

namespace tessaron::crash {
namespace {

TEST(BoundedText, NumbersInHexadecimalAndDecimalWithTheirPadding) {
  struct Case {
    bool hex;
    std::uint64_t value;
    int digits;
    std::string expected;
  };
  const Case cases[] = {
      {true, 0, 1, "0x0"},
      {true, 0x1ddb2, 1, "0x1ddb2"},
      {true, 0xc0000005, 8, "0xc0000005"},
      {true, 5, 8, "0x00000005"},
      {true, std::numeric_limits<std::uint64_t>::max(), 1, "0xffffffffffffffff"},
      {false, 0, 1, "0"},
      {false, 7, 2, "07"},
      {false, 2026, 4, "2026"},
      {false, 42, 6, "000042"},
      {false, std::numeric_limits<std::uint64_t>::max(), 1, "18446744073709551615"},
      // More digits asked for than a number has: at most 64, never past the end.
      {false, 1, 100, std::string(63, '0') + "1"},
  };
  for (const auto& c : cases) {
    std::array<char, 128> buffer{};
    BoundedText text(buffer);
    if (c.hex) {
      text.hex(c.value, c.digits);
    } else {
      text.decimal(c.value, c.digits);
    }
    EXPECT_EQ(text.view(), c.expected) << c.value << " with " << c.digits << " digits";
    EXPECT_FALSE(text.cut());
  }
}

TEST(BoundedText, WhatDoesNotFitIsCutOffAndTheBufferIsNeverOverrun) {
  // The span covers the first eight bytes; the rest must stay as it was.
  std::array<char, 16> memory{};
  memory.fill('#');
  BoundedText text(std::span<char>(memory.data(), 8));
  text.text("crash-").decimal(20261218).hex(0xdead).character('!');

  EXPECT_EQ(text.view(), "crash-20");
  EXPECT_TRUE(text.cut());
  EXPECT_EQ(std::string(memory.data() + 8, 8), "########");

  text.clear();
  EXPECT_EQ(text.view(), "");
  EXPECT_FALSE(text.cut());
  text.text("crash");
  EXPECT_EQ(text.view(), "crash");
}

TEST(BoundedText, AnEmptyBufferTakesNothing) {
  BoundedText text(std::span<char>{});
  text.text("anything").hex(1).decimal(2);
  EXPECT_EQ(text.view(), "");
  EXPECT_TRUE(text.cut());
}

}  // namespace
}  // namespace tessaron::crash

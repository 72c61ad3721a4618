/*
 * Checks how strings, lists and optional ids are quoted for the log, with escapes for what would
 * break or blur a line.
 */
#include "core/log_format.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

TEST(LogFormatDebugQuoted, EscapesQuotesBackslashesAndControls) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  // U+0085 takes two bytes but is escaped once, by its code point; a byte that is not UTF-8 is
  // escaped as a byte.
  const Case cases[] = {
      {"", "\"\""},
      {"Ctrl+A", "\"Ctrl+A\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\n\r\t", "\"\\n\\r\\t\""},
      {std::string("\0", 1), "\"\\0\""},
      {"\x1b\x7f\u0085", "\"\\u{1b}\\u{7f}\\u{85}\""},
      {"caf\u00e9 \u2603", "\"caf\u00e9 \u2603\""},
      {"\xFF", "\"\\xff\""},
  };
  for (const auto& c : cases) EXPECT_EQ(text::debug_quoted(c.text), c.quoted);
}

TEST(LogFormatLists, ListsQuoteEachItemAndOptionalIdsShowTheirStart) {
  EXPECT_EQ(text::quoted_list({"a\"b\\c\n"}), "[\"a\\\"b\\\\c\\n\"]");
  EXPECT_EQ(text::quoted_list({}), "[]");
  EXPECT_EQ(text::quoted_list({"x", "y"}), "[\"x\", \"y\"]");
  EXPECT_EQ(text::optional_short_id(std::nullopt), "None");
  // The version and variant bits fall in later bytes, so the eight digits shown are the first four
  // bytes unchanged.
  EXPECT_EQ(text::optional_short_id(GroupId::from_random_bytes({0xab, 0xcd, 0xef, 0x01})), "Some(\"abcdef01\")");
}

}  // namespace
}  // namespace tessaron

#include "core/title_text.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

using text::clean_title;
using text::truncate_chars;

TEST(CleanTitle, DropsNonAsciiSymbolsAndTrims) {
  const struct {
    std::string title;
    std::string shown;
  } cases[] = {
      {"\u2605 Inbox \u2014 Mail \u2605", "Inbox  Mail"},
      {"", "(untitled)"},
      {"\u2605\u2605 \U0001F600", "(untitled)"},
      {"  spaces kept inside  ", "spaces kept inside"},
      {"Caf\u00e9 \u041f\u0440\u0438\u0432\u0435\u0442 \u65e5\u672c",
       "Caf\u00e9 \u041f\u0440\u0438\u0432\u0435\u0442 \u65e5\u672c"},
      {"a\xff"
       "b",
       "ab"},  // a byte that is not UTF-8
      {"[x] #1 - done!", "[x] #1 - done!"},
      // Control characters read as spaces, so no line break reaches a card.
      {"Line one\r\nLine two", "Line one  Line two"},
      {"a\tb", "a b"},
      {"\x1b[31mred\x7f", "[31mred"},
      {std::string("nul\0inside", 11), "nul inside"},
      {"\t\n\x01", "(untitled)"},
  };
  for (const auto& c : cases) EXPECT_EQ(clean_title(c.title), c.shown) << c.title;
}

TEST(TruncateChars, CutsWholeCharactersOnlyPastTheLimit) {
  const struct {
    std::string text;
    std::size_t limit;
    std::size_t keep;
    std::string shown;
  } cases[] = {
      {"abcdef", 6, 5, "abcdef"},  // at the limit: not cut
      {"abcdef", 5, 3, "abc..."},
      {"abcdef", 5, 0, "..."},
      {"abcdef", 3, 6, "abcdef..."},  // keeping every character still marks the text as over the limit
      {"abcdef", 3, 9, "abcdef..."},
      {"", 0, 0, ""},
      // Characters, not bytes: six bytes of three characters are within a limit of 3.
      {"\u00e9\u00e9\u00e9", 3, 1, "\u00e9\u00e9\u00e9"},
      {"\u00e9\u00e9\u00e9\u00e9", 3, 2, "\u00e9\u00e9..."},
      {"\U0001F600\u65e5x", 2, 1, "\U0001F600..."},
      // A byte that is not UTF-8 counts as a character of its own.
      {"a\xff\xfe"
       "bc",
       4, 3, "a\xff\xfe..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(truncate_chars(c.text, c.limit, c.keep), c.shown) << c.text << " " << c.limit << " " << c.keep;
  }
}

}  // namespace
}  // namespace tessaron

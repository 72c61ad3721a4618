// Letters of other scripts where the TOML reader expects white space or a
// value: a hand-edited config.toml like this must give a clear error, not
// undefined behaviour inside the reader (the sanitizers stop the test on it).
#include <gtest/gtest.h>

#include "config/app_config.h"

namespace tessaron {
namespace {

TEST(NonAsciiConfig, BareLettersOfOtherScriptsAreErrorsWithTheirPlace) {
  const char* texts[] = {
      "dock_position = \xD0\x9B\xD0\xB5\xD0\xB2\xD1\x8B\xD0\xB9\n",  // Cyrillic, unquoted
      "accent_color = \"red\" \xC3\xA9\n",                           // a Latin letter after the value
      "shelf_width = 200\xCE\xB1\n",                                 // a Greek letter glued to a number
      "\xC4\xB0 = 1\n",                                              // a dotted capital I as a key
      "monitor = 1 \xE3\x80\x81\n",                                  // an ideographic comma
  };
  for (const char* text : texts) {
    const auto parsed = parse_config(text);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_NE(parsed.error().find(" at line 1, column "), std::string::npos) << parsed.error();
  }
}

TEST(NonAsciiConfig, TheSameLettersInsideStringsAndCommentsLoad) {
  const auto parsed = parse_config(
      "# \xD0\x9B\xD0\xB5\xD0\xB2\xD1\x8B\xD0\xB9 \xC3\xA9 \xCE\xB1\n"
      "fullscreen_rules = [\"\xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0.exe\"]\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed->fullscreen_rules, std::vector<std::string>{"\xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0.exe"});
}

}  // namespace
}  // namespace tessaron

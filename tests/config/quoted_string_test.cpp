/*
 * Checks quoted_string, which puts a text in quotes and escapes it for TOML or JSON. One test
 * compares the exact output; the other feeds the output to toml++ and nlohmann::json and expects
 * the same text back.
 */
#include "config/quoted_string.h"

#include <gtest/gtest.h>
#include <toml++/toml.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace tessaron {
namespace {

TEST(QuotedString, EscapesWhatEachFormatRequires) {
  struct Case {
    std::string text;
    std::string toml;
    std::string json;
  };
  // The formats differ in two places here: TOML writes the hex digits of an escape in capitals,
  // and it escapes 0x7F, which JSON leaves as it is.
  const Case cases[] = {
      {"", "\"\"", "\"\""},
      {" a/b~", "\" a/b~\"", "\" a/b~\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\"", "\"say \\\"hi\\\"\""},
      {"C:\\Tools\\", "\"C:\\\\Tools\\\\\"", "\"C:\\\\Tools\\\\\""},
      {"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\"", "\"\\b\\t\\n\\f\\r\""},
      {std::string("\0\x01\x1b\x1f", 4), "\"\\u0000\\u0001\\u001B\\u001F\"", "\"\\u0000\\u0001\\u001b\\u001f\""},
      {"a\x7f", "\"a\\u007F\"", "\"a\x7f\""},
      {"\u00e9\u0085\u2603\U0001F600", "\"\u00e9\u0085\u2603\U0001F600\"", "\"\u00e9\u0085\u2603\U0001F600\""},
      {"\xFF\xC3", "\"\xFF\xC3\"", "\"\xFF\xC3\""},  // bytes that are not UTF-8 are the callers' to refuse
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quoted_string(c.text, kTomlQuoting), c.toml) << c.toml;
    EXPECT_EQ(quoted_string(c.text, kJsonQuoting), c.json) << c.json;
  }
}

std::optional<std::string> read_toml(const std::string& quoted) {
  try {
    // A TOML document cannot be a bare value, so the string is given a key.
    return toml::parse("v = " + quoted)["v"].value<std::string>();
  } catch (const toml::parse_error&) {
    return std::nullopt;
  }
}

std::optional<std::string> read_json(const std::string& quoted) {
  // With `false` a syntax error does not throw but gives a discarded value, which is not a string.
  const auto value = nlohmann::json::parse(quoted, nullptr, false);
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

// Each format's own reader gives back every ASCII character, the ones the
// format wants escaped included, and characters beyond ASCII.
TEST(QuotedString, EachFormatsReaderGivesTheTextBack) {
  std::vector<std::string> texts = {"\u00e9\u0085\u2603\U0001F600"};
  for (int c = 0; c < 0x80; ++c) texts.push_back("a" + std::string(1, static_cast<char>(c)) + "b");
  for (const auto& text : texts) {
    EXPECT_EQ(read_toml(quoted_string(text, kTomlQuoting)), text) << quoted_string(text, kTomlQuoting);
    EXPECT_EQ(read_json(quoted_string(text, kJsonQuoting)), text) << quoted_string(text, kJsonQuoting);
  }
}

}  // namespace
}  // namespace tessaron

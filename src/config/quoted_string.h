#pragma once
// Double-quoted strings with backslash escapes, as both files the program
// writes spell them: config.toml (TOML basic strings) and groups.json (JSON).
// The two formats escape alike but for the two rules below.

#include <string>
#include <string_view>

namespace tessaron {

struct QuotingRules {
  bool escape_delete = false;   // U+007F as \u007F instead of the raw byte
  bool upper_case_hex = false;  // \u001F instead of \u001f
};

// TOML does not allow a raw DEL in a basic string, so it is escaped.
// Upper-case digits are how config.toml has always been written.
inline constexpr QuotingRules kTomlQuoting{.escape_delete = true, .upper_case_hex = true};

// JSON allows DEL as it is; groups.json has always kept it so, with
// lower-case digits, and keeps its bytes.
inline constexpr QuotingRules kJsonQuoting{.escape_delete = false, .upper_case_hex = false};

// "text": the quotation mark, the backslash, backspace, tab, line feed, form
// feed and carriage return by their short escapes, the other characters below
// U+0020 (and DEL when the rules say) as \u00XX. Every other byte, non-ASCII
// ones included, is copied as it is: the callers check UTF-8 where it matters.
std::string quoted_string(std::string_view text, QuotingRules rules);

}  // namespace tessaron

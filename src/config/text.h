#pragma once
// Unicode-aware text helpers for user-written settings: case mapping,
// white-space trimming and the quoted rendering used in error messages.
// Bytes that are not valid UTF-8 pass through unchanged.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/group_id.h"

namespace tessaron::text {

// Full Unicode case mappings (İ lower-cases to "i̇", ß upper-cases to "SS").
// The context-dependent Greek final sigma is mapped like any other sigma.
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

// The text with only its first character upper-cased: "left" gives "Left".
std::string upper_first(std::string_view text);

// Strips characters with the Unicode White_Space property.
std::string_view trim(std::string_view text);
std::string_view trim_start(std::string_view text);

// The text in double quotation marks, with backslash escapes for quotation
// marks, backslashes and control characters: a"b gives "a\"b".
std::string debug_quoted(std::string_view text);

// How diagnostic lines spell lists and optional group ids:
// ["a", "b"] with each item debug-quoted, and Some("1b4e28ba") or None.
std::string quoted_list(const std::vector<std::string>& items);
std::string optional_short_id(const std::optional<GroupId>& id);

}  // namespace tessaron::text

#pragma once
// Unicode-aware text helpers for user-written settings: case mapping and
// white-space trimming, over the code points core/utf8 decodes. Bytes that
// are not valid UTF-8 pass through unchanged.

#include <string>
#include <string_view>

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

}  // namespace tessaron::text

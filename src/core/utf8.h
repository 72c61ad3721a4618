#pragma once
// Decoding UTF-8 one code point at a time, and encoding one.

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaron {

struct Utf8Step {
  char32_t code = 0;       // the code point; the lead byte itself when not valid
  std::size_t length = 1;  // bytes taken: 1 for an invalid sequence
  bool valid = true;
};

// The sequence at `offset` (which must be inside `text`). Truncated sequences,
// stray continuation bytes, overlong forms, surrogates and values past
// U+10FFFF are invalid and take one byte.
Utf8Step decode_utf8(std::string_view text, std::size_t offset);

bool is_valid_utf8(std::string_view text);

// Appends the UTF-8 form of `code` (which must be at most U+10FFFF).
void append_utf8(std::string& out, char32_t code);

}  // namespace tessaron

#pragma once
// Text crossing the platform boundary: the system speaks UTF-16, the program UTF-8.

#include <string>
#include <string_view>

namespace tessaron {

// UTF-16 units as the system reported them to UTF-8. Unpaired surrogates
// (window titles may hold them) become U+FFFD instead of failing the whole text.
std::string utf8_from_utf16(std::u16string_view units);

// UTF-8 to UTF-16; a byte that does not start a valid sequence becomes U+FFFD.
std::u16string utf16_from_utf8(std::string_view text);

}  // namespace tessaron

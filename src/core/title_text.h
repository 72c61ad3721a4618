#pragma once
// How window titles and labels are cut down for the shelf's small text: the
// symbols the cards do not draw left out, and lengths counted in characters
// (code points as core/utf8 decodes them), so a cut never splits one.

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaron::text {

// The title without non-ASCII symbols and punctuation, control characters as
// spaces, trimmed; "(untitled)" when nothing is left.
std::string clean_title(std::string_view title);

// The first `keep` characters followed by "..." when the text has more than `limit` characters.
std::string truncate_chars(std::string_view text, std::size_t limit, std::size_t keep);

}  // namespace tessaron::text

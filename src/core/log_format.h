#pragma once
// How diagnostic lines (the log, and the error messages that end up in it)
// spell text, lists and optional group ids, so that the worker, the shelf and
// the configuration's readers spell them alike.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/group_id.h"

namespace tessaron::text {

// The text in double quotation marks, with backslash escapes for quotation
// marks, backslashes and control characters: a"b gives "a\"b".
std::string debug_quoted(std::string_view text);

// ["a", "b"] with each item debug-quoted, and Some("1b4e28ba") or None.
std::string quoted_list(const std::vector<std::string>& items);
std::string optional_short_id(const std::optional<GroupId>& id);

}  // namespace tessaron::text

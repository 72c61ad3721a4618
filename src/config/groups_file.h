#pragma once
// groups.json: the user's groups, read once at start and written on Quit.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "config/persisted_group.h"
#include "core/files.h"
#include "core/result.h"

namespace tessaron {

// Decodes a JSON array whose items are {"name": ..., "process_names": [...]}
// objects (other members ignored) or [name, [names...]] pairs. The error is
// the reader's description of the first problem, with its line and column.
Result<std::vector<PersistedGroup>> parse_groups(std::string_view json_text);

// The file's exact bytes: two-space indented JSON, no final line break.
// Fails only for texts that are not UTF-8.
Result<std::string> groups_json(const std::vector<PersistedGroup>& groups);

// Reads `directory`/groups.json. Missing or unreadable gives an empty list
// silently; a malformed file gives an empty list and one line on `errors`.
std::vector<PersistedGroup> load_groups_from(const std::filesystem::path& directory, std::ostream& errors);
std::vector<PersistedGroup> load_groups();

// Replaces `directory`/groups.json atomically.
Status save_groups_in(const std::filesystem::path& directory, const std::vector<PersistedGroup>& groups,
                      FileSystem& files = real_file_system());
Status save_groups(const std::vector<PersistedGroup>& groups);

}  // namespace tessaron

#pragma once
// groups.json: the user's groups, read once at start, written after each edit
// of the groups (config/groups_writer.h) and on Quit.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/persisted_group.h"
#include "config/problems.h"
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

// groups.json as the program last read or wrote it: the exact bytes (nothing
// when there was no file) and whether they could not be read as groups.
struct GroupsOnDisk {
  std::optional<std::string> bytes;
  bool unreadable = false;

  friend bool operator==(const GroupsOnDisk&, const GroupsOnDisk&) = default;
};

struct LoadedGroups {
  std::vector<PersistedGroup> groups;
  GroupsOnDisk on_disk;
};

// Reads `directory`/groups.json. A missing file or one that cannot be opened
// gives no groups silently; a malformed one, or one that is not UTF-8 text,
// gives no groups and a problem.
LoadedGroups read_groups_from(const std::filesystem::path& directory, ProblemReport& problems);
// The groups alone, with the problems' lines on `errors`.
std::vector<PersistedGroup> load_groups_from(const std::filesystem::path& directory, std::ostream& errors);

// Replaces `directory`/groups.json atomically.
Status save_groups_in(const std::filesystem::path& directory, const std::vector<PersistedGroup>& groups,
                      FileSystem& files = real_file_system());
Status save_groups(const std::vector<PersistedGroup>& groups);

enum class GroupsSave { Saved, SavedKeepingBackup, KeptChangedFile };

// The save at Quit. When the file on disk is no longer what `known` holds, the
// person has edited it: it is kept, nothing is written, and a warning says why.
// When `known` could not be read, the file is first kept as groups.json.bak.
// After a write `known` holds the new bytes.
Result<GroupsSave> save_groups_over(const std::filesystem::path& directory, const std::vector<PersistedGroup>& groups,
                                    GroupsOnDisk& known, FileSystem& files = real_file_system());

}  // namespace tessaron

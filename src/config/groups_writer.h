#pragma once
// groups.json as the worker writes it: at once after each edit of the groups,
// and at Quit. Both go through one record of what the file held when the
// program last read or wrote it, so neither takes the program's own writes
// for a person's edit, nor loses an edit the person made by hand.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/groups_file.h"
#include "config/persisted_group.h"
#include "core/files.h"
#include "core/result.h"

namespace tessaron {

class GroupsWriter {
 public:
  // `known` is what start-up read from `directory`/groups.json.
  GroupsWriter(std::filesystem::path directory, GroupsOnDisk known, FileSystem& files = real_file_system());

  // What a write after an edit did.
  struct Written {
    // The file's bytes before the write; nothing when there was no file.
    std::optional<std::string> replaced;
    // Set when the file held bytes the program had not written or could not
    // read, and was kept as groups.json.bak first: what the log said.
    std::optional<std::string> backup_note;
    // Set when nothing was written (the backup or the write failed): the file
    // is as it was.
    std::optional<std::string> error;
  };

  // Replaces the file with `bytes` at once. A file that is not what the
  // program last read or wrote (edited by hand while it ran), or that it could
  // not read at start, is kept as groups.json.bak first; when that copy cannot
  // be made the file is left alone.
  Written write(std::string_view bytes);

  // The save at Quit (save_groups_over): a file edited by hand since the last
  // read or write is kept and not replaced.
  Result<GroupsSave> save_at_quit(const std::vector<PersistedGroup>& groups);

  const GroupsOnDisk& known() const { return known_; }

 private:
  std::filesystem::path file() const { return directory_ / "groups.json"; }

  std::filesystem::path directory_;
  GroupsOnDisk known_;
  FileSystem* files_;
};

}  // namespace tessaron

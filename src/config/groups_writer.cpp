/*
 * Guards the groups file with a compare, copy, replace sequence: the bytes on disk are checked
 * against known_, kept as a backup if they differ or were unreadable, and then replaced
 * atomically.
 */
#include "config/groups_writer.h"

#include <utility>

#include "config/backup.h"

namespace tessaron {

GroupsWriter::GroupsWriter(std::filesystem::path directory, GroupsOnDisk known, FileSystem& files)
    : directory_(std::move(directory)), known_(std::move(known)), files_(&files) {}

GroupsWriter::Written GroupsWriter::write(std::string_view bytes) {
  Written written;
  written.replaced = read_file_bytes(file());
  // With no file there is nothing to copy, so the write goes ahead even when known_ holds bytes.
  if (const auto& current = written.replaced) {
    std::string_view what;
    if (current != known_.bytes) {
      what = "edited";
    } else if (known_.unreadable) {
      what = "unreadable";
    }
    if (!what.empty()) {
      // keep_backup logs either way.
      if (const auto kept = keep_backup(file(), *current, what, *files_); !kept) {
        written.error = kept.error();
        return written;
      }
      written.backup_note = backup_note(file(), what);
    }
  }
  if (const auto replaced = write_file_atomically(file(), bytes, *files_); !replaced) {
    written.error = replaced.error();
    return written;
  }
  // Updated only after a successful write, so after a failure the next call compares against the
  // same record.
  known_ = {std::string(bytes), false};
  return written;
}

Result<GroupsSave> GroupsWriter::save_at_quit(const std::vector<PersistedGroup>& groups) {
  return save_groups_over(directory_, groups, known_, *files_);
}

}  // namespace tessaron

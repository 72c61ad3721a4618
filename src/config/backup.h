#pragma once
// The copy kept of a hand-edited file, before a save replaces it: one the
// program could not read, or one edited while it ran. "groups.json" is kept
// as "groups.json.bak".

#include <filesystem>
#include <string>
#include <string_view>

#include "core/files.h"
#include "core/result.h"

namespace tessaron {

// `file` with ".bak" appended.
std::filesystem::path backup_path_of(const std::filesystem::path& file);

// What keeping the backup is called in the log and in the tray's balloon:
// "Kept the edited groups.json as groups.json.bak".
std::string backup_note(const std::filesystem::path& file, std::string_view what);

// Writes `bytes` (the file's content as it was) to the backup, replacing an
// older one, and logs that it did, naming the file as `what` ("unreadable",
// "edited"). When this fails the caller must not replace the file: the backup
// is the person's only other copy.
Status keep_backup(const std::filesystem::path& file, std::string_view bytes, std::string_view what = "unreadable",
                   FileSystem& files = real_file_system());

}  // namespace tessaron

/*
 * Writes a file's bytes to a sibling with .bak appended through an atomic write, logs the outcome
 * and hands the write's status back to the caller.
 */
#include "config/backup.h"

#include "config/app_config.h"
#include "core/files.h"
#include "core/log.h"

namespace tessaron {

std::filesystem::path backup_path_of(const std::filesystem::path& file) {
  auto backup = file;
  // Plain concatenation keeps the old extension, where replace_extension would turn groups.json
  // into groups.bak.
  backup += ".bak";
  return backup;
}

std::string backup_note(const std::filesystem::path& file, std::string_view what) {
  return "Kept the " + std::string(what) + " " + path_text(file.filename()) + " as " +
         path_text(backup_path_of(file).filename());
}

Status keep_backup(const std::filesystem::path& file, std::string_view bytes, std::string_view what,
                   FileSystem& files) {
  const auto backup = backup_path_of(file);
  auto written = write_file_atomically(backup, bytes, files);
  if (written) {
    log::info(log::kCore, backup_note(file, what), {{"path", path_text(backup)}});
  } else {
    const auto name = std::string(what) + " " + path_text(file.filename());
    log::error(log::kCore, "Failed to keep the " + name + " as " + path_text(backup.filename()),
               {{"e", written.error()}});
  }
  // A failure is logged and still returned, because a save stops on it.
  return written;
}

}  // namespace tessaron

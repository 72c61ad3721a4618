#include "config/backup.h"

#include "config/app_config.h"
#include "core/files.h"
#include "core/log.h"

namespace tessaron {

std::filesystem::path backup_path_of(const std::filesystem::path& file) {
  auto backup = file;
  backup += ".bak";
  return backup;
}

Status keep_backup(const std::filesystem::path& file, std::string_view bytes, std::string_view what) {
  const auto backup = backup_path_of(file);
  const auto name = std::string(what) + " " + path_text(file.filename());
  auto written = write_file_atomically(backup, bytes);
  if (written) {
    log::info(log::kCore, "Kept the " + name + " as " + path_text(backup.filename()), {{"path", path_text(backup)}});
  } else {
    log::error(log::kCore, "Failed to keep the " + name + " as " + path_text(backup.filename()), {{"e", written.error()}});
  }
  return written;
}

}  // namespace tessaron

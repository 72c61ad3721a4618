#pragma once
// Writing config.toml: the whole file from the settings form, and the two
// single-line patches the shelf makes (welcome dismissed, dock edge changed).
// Every write replaces the file atomically.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_record.h"
#include "config/settings_form.h"
#include "core/files.h"
#include "core/result.h"

namespace tessaron {

// The whole file for the form: a fixed layout of 29 lines and the hotkeys set.
std::string config_text(const SettingsForm& form);

// What a Save did besides writing the file.
struct ConfigSaved {
  // The file on disk had been edited since the program last read or wrote it
  // (see ConfigRecord) and is kept as config.toml.bak.
  bool kept_edited_copy = false;
};

// Writes config_text to config.toml in `directory` and logs the outcome. A form
// whose text would not load again is refused, so a save never turns the whole
// file into defaults at the next start. A file on disk that does not load, or
// that `record` says was edited since, is first kept as config.toml.bak; when
// that fails nothing is replaced.
Result<ConfigSaved> save_config_in(const std::filesystem::path& directory, const SettingsForm& form,
                                   FileSystem& files = real_file_system(), ConfigRecord* record = nullptr);

// Sets first_run_complete = true in place, adding the key when no line sets it.
// Both patches write only a text that loads to the old settings with just
// their key changed; otherwise the file stays and the refusal is logged.
// Both tell `record` what they wrote.
Status persist_first_run_complete_in(const std::filesystem::path& directory, FileSystem& files = real_file_system(),
                                     ConfigRecord* record = nullptr);

// Rewrites the dock_position line(s) in place, adding the key when no line
// sets it (and the file when there is none). A file that cannot be read, a
// refused patch or a failed write keeps the old file, which still loads, and
// is the error returned: the caller reports it, as the shelf has already moved.
Status persist_dock_position_in(const std::filesystem::path& directory, std::string_view edge,
                                FileSystem& files = real_file_system(), ConfigRecord* record = nullptr);

// The text transformations behind the patches.
std::string patch_first_run_complete(std::string_view text);
std::string patch_dock_position(std::string_view text, std::string_view edge);

// Lines end at each line feed; a carriage return just before it belongs to
// the ending. Text after the last line feed is a line only when not empty.
std::vector<std::string_view> split_lines(std::string_view text);

// A TOML basic string: "text" with backslash escapes where TOML requires them.
std::string toml_string(std::string_view text);

// The value rounded to `decimals` places (ties to even), such as "0.35".
std::string fixed_decimals(float value, int decimals);

}  // namespace tessaron

#pragma once
// The program's configuration, read once from config.toml beside the executable.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/config_record.h"
#include "config/monitor_setting.h"
#include "config/problems.h"
#include "core/result.h"

namespace tessaron {

// Action name to key-combination text, such as next_group = "Ctrl+Alt+Down".
using HotkeyTable = std::map<std::string, std::string>;

struct AppConfig {
  std::uint32_t shelf_width = 200;
  std::uint64_t poll_interval_ms = 500;
  HotkeyTable hotkeys;
  std::vector<std::string> fullscreen_rules;
  bool auto_start = false;
  std::string dock_position = "left";
  MonitorSetting monitor = MonitorSetting::primary();
  bool icon_only_mode = false;
  bool span_monitors = false;
  bool first_run_complete = false;
  bool auto_hide = false;
  // The shelf is one of the shell's bars: maximised windows keep beside it.
  bool reserve_edge = true;
  std::uint32_t auto_hide_edge_px = 5;
  float animation_speed = 1.0f;
  float card_opacity = 0.35f;
  float border_radius = 6.0f;
  std::string accent_color = "blue";
  std::uint32_t collapsed_slot_height = 120;
  std::uint32_t icon_size = 24;
  std::uint32_t title_max_length = 15;
  bool show_activity_dots = true;
  bool show_window_count = true;
  bool show_unread_dots = true;
  std::uint32_t snap_threshold = 250;
  std::uint32_t snap_zone_thickness = 40;
  std::uint64_t thumbnail_refresh_ms = 5000;
  std::uint32_t thumbnail_width = 240;
  std::uint32_t grab_handle_height = 16;
  bool transparent_background = false;

  friend bool operator==(const AppConfig&, const AppConfig&) = default;
};

// Decodes the text of a config.toml. The error is the reader's description
// of the first problem, with its line and column.
Result<AppConfig> parse_config(std::string_view toml_text);

// The same with the problem apart from its place.
std::variant<AppConfig, TextProblem> parse_config_located(std::string_view toml_text);

// Where each entry of the [hotkeys] table starts, by action name; nothing
// for a text that does not parse.
struct TextPlace {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};
std::map<std::string, TextPlace> hotkey_places(std::string_view toml_text);

// Reads `directory`/config.toml. A missing file or one that cannot be opened
// gives the defaults silently; a malformed one, or one that is not UTF-8 text,
// gives the defaults and a problem. `record` learns the bytes read.
AppConfig load_config_from(const std::filesystem::path& directory, ProblemReport& problems,
                           ConfigRecord* record = nullptr);
// The same with the problems' lines on `errors`.
AppConfig load_config_from(const std::filesystem::path& directory, std::ostream& errors);

// The directory of the running executable, or "." when it cannot be told.
std::filesystem::path program_dir();
// The same rule applied to a given executable path.
std::filesystem::path directory_of(const std::optional<std::filesystem::path>& executable);

std::filesystem::path config_path();

struct Rgb {
  float red = 0;
  float green = 0;
  float blue = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour of an accent name, any case; unknown names are blue.
Rgb accent_rgb(std::string_view name);

// A path as UTF-8 text, for logs and messages.
std::string path_text(const std::filesystem::path& path);

}  // namespace tessaron

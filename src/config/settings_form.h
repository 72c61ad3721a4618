#pragma once
// The settings window's editable copy of the configuration. Numbers are held
// as the texts the controls last produced; the writer turns them back into
// config.toml lines.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "core/file_problem.h"

namespace tessaron {

// The starter file binds switch_group_0 ... switch_group_8.
inline constexpr std::size_t kSwitchGroupSlots = 9;

struct SettingsForm {
  std::string shelf_width;
  std::string poll_interval_ms;
  std::string dock_position;
  std::string monitor;  // "primary" or a number
  std::string next_group;
  std::string prev_group;
  std::string toggle_shelf;
  // Every other [hotkeys] line that was read (switch_group_N for any N, and
  // keys this version does not know), kept only so that Save writes them back.
  HotkeyTable kept_hotkeys;
  std::string fullscreen_rules;
  std::string auto_hide_edge_px;
  std::string animation_speed;
  std::string card_opacity;  // a percentage
  std::string border_radius;
  std::string accent_color;
  std::string collapsed_slot_height;
  std::string icon_size;
  std::string title_max_length;
  std::string snap_threshold;
  std::string snap_zone_thickness;
  std::string thumbnail_refresh_ms;
  std::string thumbnail_width;
  std::string grab_handle_height;
  std::optional<std::string> recording;  // "next", "prev" or "toggle" while a hotkey is recorded
  // Why the last combination pressed while recording was not taken ("Ctrl+Alt+7
  // types '{' on this keyboard"); the row keeps its combination.
  std::optional<std::string> hotkey_refused;
  std::set<std::string> expanded_sections{"Appearance"};
  bool auto_start = false;
  bool auto_hide = false;
  bool reserve_edge = true;
  bool icon_only_mode = false;
  bool span_monitors = false;
  bool show_activity_dots = true;
  bool show_window_count = true;
  bool show_unread_dots = true;
  // What start-up found wrong in the files, for the warning strip; a
  // successful Save clears config.toml's. Never written to the file.
  std::vector<FileProblem> problems;
  // What the last Save had to say beside "Saved!", shown with the problems.
  std::string notice;
  bool dirty = false;  // edits not yet saved
  bool saved = false;  // the last Save succeeded and nothing changed since

  friend bool operator==(const SettingsForm&, const SettingsForm&) = default;
};

// The form as the settings window opens it on the running configuration.
SettingsForm make_settings_form(const AppConfig& config);

}  // namespace tessaron

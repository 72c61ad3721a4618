/*
 * Fills the settings window's form from the running configuration, turning numbers into the texts
 * its controls edit. The hotkeys are split in two: three have fields of their own, and the rest
 * travel in kept_hotkeys. Fields that describe the editing itself, such as dirty, saved and
 * recording, are not touched and keep their defaults, so a new form starts with no unsaved edits.
 */
#include "config/settings_form.h"

#include "config/config_writer.h"
#include "core/unicode_text.h"

namespace tessaron {
namespace {

// An unbound action gives an empty text. The lookup uses find because the table is const and must
// not gain an entry for a missing action.
std::string hotkey_text(const HotkeyTable& hotkeys, const std::string& action) {
  const auto found = hotkeys.find(action);
  return found == hotkeys.end() ? std::string() : found->second;
}

// The separator goes before each name but the first, so "a.exe" and "b.exe" give "a.exe, b.exe",
// and an empty list gives an empty text.
std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += names[i];
  }
  return out;
}

}  // namespace

SettingsForm make_settings_form(const AppConfig& config) {
  SettingsForm form;
  form.shelf_width = std::to_string(config.shelf_width);
  form.poll_interval_ms = std::to_string(config.poll_interval_ms);
  form.dock_position = text::upper_first(config.dock_position);
  form.monitor = monitor_form_text(config.monitor);
  form.next_group = hotkey_text(config.hotkeys, "next_group");
  form.prev_group = hotkey_text(config.hotkeys, "prev_group");
  form.toggle_shelf = hotkey_text(config.hotkeys, "toggle_shelf");
  form.kept_hotkeys = config.hotkeys;
  // Copying the whole table and then removing the three shown actions keeps unknown keys as well.
  // An action left in both places would have two values once its field is edited. Erasing one that
  // was never bound does nothing.
  for (const auto* shown : {"next_group", "prev_group", "toggle_shelf"}) form.kept_hotkeys.erase(shown);
  form.fullscreen_rules = joined(config.fullscreen_rules);
  form.auto_hide_edge_px = std::to_string(config.auto_hide_edge_px);
  form.animation_speed = fixed_decimals(config.animation_speed, 1);
  // The product is taken in single precision, as the setting is stored: 0.35 gives 35.
  const float percent = config.card_opacity * 100.0f;
  // The form holds a percentage while the configuration holds a fraction, so whatever reads this
  // text back has to divide by 100.
  form.card_opacity = fixed_decimals(percent, 0);
  form.border_radius = fixed_decimals(config.border_radius, 0);
  form.accent_color = text::upper_first(config.accent_color);
  form.collapsed_slot_height = std::to_string(config.collapsed_slot_height);
  form.icon_size = std::to_string(config.icon_size);
  form.title_max_length = std::to_string(config.title_max_length);
  form.snap_threshold = std::to_string(config.snap_threshold);
  form.snap_zone_thickness = std::to_string(config.snap_zone_thickness);
  form.thumbnail_refresh_ms = std::to_string(config.thumbnail_refresh_ms);
  form.thumbnail_width = std::to_string(config.thumbnail_width);
  form.grab_handle_height = std::to_string(config.grab_handle_height);
  form.auto_start = config.auto_start;
  form.auto_hide = config.auto_hide;
  form.reserve_edge = config.reserve_edge;
  form.icon_only_mode = config.icon_only_mode;
  form.span_monitors = config.span_monitors;
  form.show_activity_dots = config.show_activity_dots;
  form.show_window_count = config.show_window_count;
  form.show_unread_dots = config.show_unread_dots;
  return form;
}

}  // namespace tessaron

// Any text as config.toml. Whatever loads, the settings window's form built
// from it is written back (config_text) as text that loads too, keeps every
// whole-number, flag and hotkey setting (every [hotkeys] line, known or not),
// and is a fixed point: writing the
// reloaded settings again loads to the same settings.
#include <cmath>
#include <string>

#include "config/app_config.h"
#include "config/config_writer.h"
#include "config/settings_form.h"
#include "fuzz_target.h"

namespace {

bool same_float(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Equal settings, where two NaNs count as the same value.
bool same_settings(tessaron::AppConfig a, tessaron::AppConfig b) {
  if (!same_float(a.animation_speed, b.animation_speed) || !same_float(a.card_opacity, b.card_opacity) ||
      !same_float(a.border_radius, b.border_radius)) {
    return false;
  }
  a.animation_speed = b.animation_speed = 0;
  a.card_opacity = b.card_opacity = 0;
  a.border_radius = b.border_radius = 0;
  return a == b;
}

}  // namespace

TESSARON_FUZZ_TARGET(config_load) {
  using tessaron::fuzz::require;
  const auto loaded = tessaron::parse_config(bytes);
  if (!loaded) {
    require(loaded.error().find(" at line ") != std::string::npos, "an error without its place: " + loaded.error());
    return;
  }
  const auto& before = *loaded;
  const auto text = tessaron::config_text(tessaron::make_settings_form(before));
  const auto reloaded = tessaron::parse_config(text);
  require(reloaded.ok(),
          "written settings do not load: " + (reloaded ? std::string() : reloaded.error()) + "\n" + text);
  const auto& after = *reloaded;

  require(after.shelf_width == before.shelf_width && after.poll_interval_ms == before.poll_interval_ms &&
              after.monitor == before.monitor && after.auto_hide_edge_px == before.auto_hide_edge_px &&
              after.collapsed_slot_height == before.collapsed_slot_height && after.icon_size == before.icon_size &&
              after.title_max_length == before.title_max_length && after.snap_threshold == before.snap_threshold &&
              after.snap_zone_thickness == before.snap_zone_thickness &&
              after.thumbnail_refresh_ms == before.thumbnail_refresh_ms &&
              after.thumbnail_width == before.thumbnail_width && after.grab_handle_height == before.grab_handle_height,
          "a whole-number setting changed");
  require(after.auto_start == before.auto_start && after.auto_hide == before.auto_hide &&
              after.icon_only_mode == before.icon_only_mode && after.span_monitors == before.span_monitors &&
              after.show_activity_dots == before.show_activity_dots &&
              after.show_window_count == before.show_window_count && after.show_unread_dots == before.show_unread_dots,
          "a flag changed");
  require(after.first_run_complete, "the written file does not mark the first run complete");
  // Every binding survives, whatever its key; an empty one means none.
  tessaron::HotkeyTable kept = before.hotkeys;
  std::erase_if(kept, [](const auto& binding) { return binding.second.empty(); });
  require(after.hotkeys == kept, "a hotkey changed");

  const auto again = tessaron::parse_config(tessaron::config_text(tessaron::make_settings_form(after)));
  require(again.ok() && same_settings(*again, after), "writing the reloaded settings changes them again");
}

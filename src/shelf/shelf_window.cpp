/*
 * Builds the settings the shelf window is created with, placing it by the whole monitor, and
 * supplies its fixed title.
 */
#include "shelf/shelf_window.h"

namespace tessaron::shelf {

// Visibility follows `!auto_hide`, as `window_shown` does in `make_shelf_state`, so the state
// starts out agreeing with the window.
ui::WindowSettings shelf_window_settings(const AppConfig& config, const MonitorInfo& monitor, DockPosition dock) {
  const ui::Rectangle rect = initial_window_rect(config, monitor.rect(), dock, monitor.scale());
  ui::WindowSettings s;
  s.scale = monitor.scale();
  s.position = ui::WindowPosition::at(rect.position());
  s.size = rect.size();
  // Under auto-hide it opens slid out of sight.
  s.visible = !config.auto_hide;
  s.resizable = false;
  s.decorations = false;
  s.transparent = true;
  s.level = ui::WindowLevel::AlwaysOnTop;
  s.accepts_file_drops = false;
  s.shown_in_taskbar = false;
  s.shadow = false;
  s.close_on_request = false;
  return s;
}

std::string window_title(const ShelfState&, ui::WindowId) { return kShelfTitle; }

}  // namespace tessaron::shelf

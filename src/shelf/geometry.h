#pragma once
// Where the shelf window sits on its monitor and how big it is: pure
// functions of the configuration, the monitor rectangle, the dock edge and,
// for the top strip, the number of groups and whether one is expanded.
// Positions and sizes are physical pixels, as the monitor rectangle is: the
// configuration's sizes (1/96 inch each) times the monitor's scale.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/app_config.h"
#include "config/dock.h"
#include "core/geometry.h"
#include "core/records.h"
#include "ui/geometry.h"

namespace tessaron::shelf {

// The thickness of the bar in icon-only mode, in layout units.
inline constexpr float kIconOnlyThickness = 50;

// Everything the placement depends on.
struct ShelfGeometry {
  Rect monitor;
  DockPosition dock = DockPosition::Left;
  std::uint32_t shelf_width = 200;
  bool icon_only = false;
  std::size_t group_count = 0;
  bool expanded = false;  // some group is expanded
  float scale = 1;        // pixels per layout unit on the monitor

  static ShelfGeometry of(const AppConfig& config, Rect monitor, DockPosition dock, std::size_t group_count = 0,
                          bool expanded = false, float scale = 1) {
    return {monitor, dock, config.shelf_width, config.icon_only_mode, group_count, expanded, scale};
  }
};

// 50 in icon-only mode, else the shelf width, scaled: a side dock's width, the top's height.
float thickness(const ShelfGeometry& g);

// One group card's width at the top, in layout units.
float top_card_width(std::uint32_t shelf_width);
// The width the top strip wants for `groups` groups, not capped by the monitor.
float top_strip_width(const ShelfGeometry& g, std::size_t groups);
// The top strip as used: min(wanted width, monitor width) x thickness.
ui::Size top_strip_size(const ShelfGeometry& g);
// The left edge of a strip `width` wide centred on the monitor.
float centred_x(const ShelfGeometry& g, float width);

// shelf_width x monitor height at the sides, monitor width x shelf_width at the
// top; shelf_width even in icon-only mode.
ui::Size docked_size(const ShelfGeometry& g);
// The size a group click gives the window, with `g.expanded` the new state.
ui::Size size_after_group_click(const ShelfGeometry& g);

// The window's size at rest: the strip of cards at the top while nothing is
// expanded there, else what a group click gives.
ui::Size resting_size(const ShelfGeometry& g);

ui::Point shown_position(const ShelfGeometry& g);
// Fully off the monitor, beyond the docked edge.
ui::Point hidden_position(const ShelfGeometry& g);

// Where the shelf window opens: no groups, nothing expanded, hidden when auto-hide is on.
ui::Rectangle initial_window_rect(const AppConfig& config, Rect monitor, DockPosition dock, float scale = 1);

}  // namespace tessaron::shelf

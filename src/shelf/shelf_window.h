#pragma once
// The attributes the shelf window opens with, and its title.

#include <string>

#include "shelf/state.h"
#include "ui/window.h"

namespace tessaron::shelf {

inline constexpr const char* kShelfTitle = "Tessaron Shelf";

// A borderless, transparent, always-on-top strip outside the task bar that
// ignores close requests, at `initial_window_rect`.
ui::WindowSettings shelf_window_settings(const AppConfig& config, const MonitorInfo& monitor, DockPosition dock);
// "Tessaron Shelf".
std::string window_title(const ShelfState& state, ui::WindowId window);

}  // namespace tessaron::shelf

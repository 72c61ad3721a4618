#pragma once
// The `dock_position` line: how its text reads as an edge and how an edge is
// written back and named in logs. The one reading of that text, shared by
// start-up, the worker, the shelf and the drag module.

#include <string_view>

#include "core/records.h"

namespace tessaron {

// Any case; "top" and "right" are recognised, everything else (including
// surrounding spaces) is the left edge.
DockPosition parse_dock_position(std::string_view text);
// "left", "right", "top": how the edge is written to the configuration.
std::string_view dock_config_text(DockPosition dock);
// "Left", "Right", "Top": how log lines name the edge.
std::string_view dock_display_name(DockPosition dock);

}  // namespace tessaron

/*
 * Matches edge text whole after lowering its case, and maps the edge back to fixed text. In both
 * switches Left leaves through the break, so the final return also answers for a value outside the
 * enumerators.
 */
#include "config/dock.h"

#include <string>

#include "core/unicode_text.h"

namespace tessaron {

DockPosition parse_dock_position(std::string_view text) {
  const std::string lower = text::to_lower(text);
  if (lower == "top") return DockPosition::Top;
  if (lower == "right") return DockPosition::Right;
  return DockPosition::Left;
}

std::string_view dock_config_text(DockPosition dock) {
  switch (dock) {
    case DockPosition::Right: return "right";
    case DockPosition::Top: return "top";
    case DockPosition::Left: break;
  }
  return "left";
}

std::string_view dock_display_name(DockPosition dock) {
  switch (dock) {
    case DockPosition::Right: return "Right";
    case DockPosition::Top: return "Top";
    case DockPosition::Left: break;
  }
  return "Left";
}

}  // namespace tessaron

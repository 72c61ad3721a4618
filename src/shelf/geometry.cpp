/*
 * Turns a ShelfGeometry into window sizes and positions, keeping no state, so calls may come in
 * any order. Layout-unit sizes are multiplied by the scale once, where they enter a result;
 * monitor values are already pixels and are used as they are. Side docks span the monitor's
 * height, while the top dock rests as a centred strip until a group expands, then starts at the
 * monitor's left edge.
 */
#include "shelf/geometry.h"

#include <algorithm>

namespace tessaron::shelf {
namespace {

bool is_side(const ShelfGeometry& g) { return g.dock != DockPosition::Top; }

// The shelf width in pixels.
float width_px(const ShelfGeometry& g) { return static_cast<float>(g.shelf_width) * g.scale; }

}  // namespace

float thickness(const ShelfGeometry& g) { return g.icon_only ? kIconOnlyThickness * g.scale : width_px(g); }

// At 1.2 times the shelf width, 200 gives 240; widths under 100 stay at 120 and those over 250 at
// 300.
float top_card_width(std::uint32_t shelf_width) {
  return std::min(std::max(1.2f * static_cast<float>(shelf_width), 120.0f), 300.0f);
}

float top_strip_width(const ShelfGeometry& g, std::size_t groups) {
  const auto n = static_cast<float>(groups);
  if (g.icon_only) return std::max(47.0f * n + 12.0f, 60.0f) * g.scale;
  // The minimum is in layout units, so the scale comes last: three groups at shelf width 200 want
  // (240 + 4) * 3 + 48 = 780, and no groups get 200.
  return std::max((top_card_width(g.shelf_width) + 4.0f) * n + 8.0f + 40.0f, 200.0f) * g.scale;
}

ui::Size top_strip_size(const ShelfGeometry& g) {
  return {std::min(top_strip_width(g, g.group_count), static_cast<float>(g.monitor.width)), thickness(g)};
}

float centred_x(const ShelfGeometry& g, float width) {
  return static_cast<float>(g.monitor.x) + (static_cast<float>(g.monitor.width) - width) / 2.0f;
}

ui::Size docked_size(const ShelfGeometry& g) {
  const float width = width_px(g);
  if (is_side(g)) return {width, static_cast<float>(g.monitor.height)};
  return {static_cast<float>(g.monitor.width), width};
}

ui::Size size_after_group_click(const ShelfGeometry& g) {
  if (!g.icon_only) return docked_size(g);
  if (!is_side(g) && !g.expanded) return top_strip_size(g);
  // Only icon-only mode gets here: expanding takes the bar from 50 units to the full shelf width.
  const float t = g.expanded ? width_px(g) : kIconOnlyThickness * g.scale;
  if (is_side(g)) return {t, static_cast<float>(g.monitor.height)};
  return {static_cast<float>(g.monitor.width), t};
}

ui::Size resting_size(const ShelfGeometry& g) {
  // With full cards, size_after_group_click gives even a collapsed top bar the whole monitor
  // width, so the strip must be chosen first.
  if (!is_side(g) && !g.expanded) return top_strip_size(g);
  return size_after_group_click(g);
}

ui::Point shown_position(const ShelfGeometry& g) {
  const auto mx = static_cast<float>(g.monitor.x);
  const auto my = static_cast<float>(g.monitor.y);
  switch (g.dock) {
    case DockPosition::Left: return {mx, my};
    case DockPosition::Right: return {mx + static_cast<float>(g.monitor.width) - thickness(g), my};
    case DockPosition::Top: break;
  }
  if (g.expanded) return {mx, my};
  return {centred_x(g, top_strip_size(g).width), my};
}

ui::Point hidden_position(const ShelfGeometry& g) {
  const auto mx = static_cast<float>(g.monitor.x);
  const auto my = static_cast<float>(g.monitor.y);
  const float t = thickness(g);
  switch (g.dock) {
    case DockPosition::Left: return {mx - t, my};
    // T beyond the right edge rather than on it: the cursor test brings it back either way.
    case DockPosition::Right: return {mx + static_cast<float>(g.monitor.width) + t, my};
    case DockPosition::Top: break;
  }
  if (g.expanded) return {mx, my - t};
  return {centred_x(g, top_strip_size(g).width), my - t};
}

ui::Rectangle initial_window_rect(const AppConfig& config, Rect monitor, DockPosition dock, float scale) {
  const ShelfGeometry g = ShelfGeometry::of(config, monitor, dock, 0, false, scale);
  const float t = thickness(g);
  const auto mw = static_cast<float>(monitor.width);
  if (is_side(g)) {
    const ui::Point at = config.auto_hide ? hidden_position(g) : shown_position(g);
    return {at.x, at.y, t, static_cast<float>(monitor.height)};
  }
  // Equals top_strip_width for no groups; the cap keeps centred_x from starting left of the
  // monitor.
  const float w = std::min((config.icon_only_mode ? 60.0f : 200.0f) * scale, mw);
  const float y = static_cast<float>(monitor.y) - (config.auto_hide ? t : 0.0f);
  return {centred_x(g, w), y, w, t};
}

}  // namespace tessaron::shelf

#pragma once
// Where the parts of the interactive widgets lie, shared by drawing and input
// so that what is drawn is what reacts.

#include <cstddef>
#include <optional>

#include "ui/layout.h"

namespace tessaron::ui {

// What the renderer must know of the pointer, the keyboard and open menus.
struct WidgetStates {
  WidgetKey hovered = 0;
  WidgetKey pressed = 0;
  WidgetKey focused = 0;    // the text input with the keyboard focus
  std::size_t caret = 0;    // byte offset into the focused input's value
  float input_scroll = 0;   // how far the focused input's text is shifted left
  WidgetKey open_menu = 0;  // the pick list whose drop-down is open
  std::optional<std::size_t> menu_hovered;
  float menu_scroll = 0;
};

struct ScrollbarGeometry {
  Rectangle rail;
  Rectangle scroller;
};
// Nothing when the bar is hidden or the content fits.
std::optional<ScrollbarGeometry> scrollbar_geometry(const LayoutNode& scrollable);

struct SliderGeometry {
  Rectangle rail;  // the whole track
  float handle_x = 0;
  float center_y = 0;
  float handle_radius = 0;
};
SliderGeometry slider_geometry(const LayoutNode& slider, const SliderStyle& style);
// The value under x, on the slider's step grid and within its range.
double slider_value_at(const LayoutNode& slider, const SliderStyle& style, float x);
double snap_to_step(double raw, double min, double max, double step);

float pick_list_arrow_width(float text_size);

struct MenuGeometry {
  Rectangle bounds;
  float option_height = 0;
  float max_scroll = 0;
};
// The drop-down below the pick list, or above it when there is more room there.
MenuGeometry menu_geometry(const LayoutNode& pick_list, Size window);
std::optional<std::size_t> menu_option_at(const MenuGeometry& menu, std::size_t option_count, float scroll, Point p);

// The text area of a text input.
Rectangle text_input_inner(const LayoutNode& input);

}  // namespace tessaron::ui

#pragma once
// Where the parts of the interactive widgets lie, shared by drawing and input
// so that what is drawn is what reacts.

#include <cstddef>
#include <optional>

#include "ui/layout.h"

namespace tessaron::ui {

// An item drag in progress, as the renderer draws it.
struct DragLook {
  WidgetKey source = 0;  // the widget being dragged; 0 when no drag is in progress
  Point ghost;           // where its copy's top left goes
  WidgetKey target = 0;  // the drop target under the pointer, when a drop there does something
  DropPlace place = DropPlace::Onto;

  friend bool operator==(const DragLook&, const DragLook&) = default;
};

// What the renderer must know of the pointer, the keyboard and open menus.
struct WidgetStates {
  WidgetKey hovered = 0;
  WidgetKey pressed = 0;
  WidgetKey focused = 0;    // the text input with the keyboard focus
  std::size_t caret = 0;    // byte offset into the focused input's value
  std::size_t anchor = 0;   // the selection's other end; the caret's offset when nothing is selected
  float input_scroll = 0;   // how far the focused input's text is shifted left
  WidgetKey open_menu = 0;  // the pick list whose drop-down is open
  std::optional<std::size_t> menu_hovered;
  float menu_scroll = 0;
  DragLook drag;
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

// Where a drop at p lands on a drop target.
DropPlace drop_place_at(const LayoutNode& target, Point p);
// The line that shows a drop before or after a target: `width` thick,
// across the target and centred on the edge the drop lands beside.
Rectangle drop_line(const LayoutNode& target, DropPlace place, float width);

}  // namespace tessaron::ui

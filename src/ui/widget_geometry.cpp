/*
 * Turns a laid-out node and its widget data into the rectangles and positions of the widget's
 * parts, and pointer positions back into slider values, menu options and drop places. No state is
 * kept here, so results hold only for the layout, scroll and window size passed in. A slider press
 * runs through slider_geometry and then snap_to_step; a menu press needs menu_geometry first and
 * hands its result to menu_option_at. The slider, menu and text input functions dereference the
 * node's data unchecked, so the node must be of that kind.
 */
#include "ui/widget_geometry.h"

#include <algorithm>
#include <cmath>

namespace tessaron::ui {

std::optional<ScrollbarGeometry> scrollbar_geometry(const LayoutNode& n) {
  const auto* sd = n.node ? n.node->as<ScrollableData>() : nullptr;
  // The two length tests also protect the divisions by content_length and max_offset below.
  if (!sd || !sd->bar.shown || n.max_offset <= 0 || n.content_length <= 0) return std::nullopt;
  const bool vertical = sd->direction == Axis::Vertical;
  const Rectangle& v = n.bounds;
  // The rail and the scroller share one centre line.
  const float thickness = std::max(sd->bar.width, sd->bar.scroller_width);
  const float rail_inset = (thickness - sd->bar.width) / 2;
  const float scroller_inset = (thickness - sd->bar.scroller_width) / 2;
  const float track = vertical ? v.height : v.width;
  // The scroller's share of the track is the visible share of the content: a track of 100 over
  // content of 400 gives 25. Content of 2000 would give 5 and is raised to 12; the outer min keeps
  // a track shorter than 12 from being overrun.
  const float length = std::min(track, std::max(12.0f, track * track / n.content_length));
  const float pos = (track - length) * (n.offset / n.max_offset);
  ScrollbarGeometry g;
  if (vertical) {
    const float x = v.right() - sd->bar.margin - thickness;
    g.rail = {x + rail_inset, v.y, sd->bar.width, v.height};
    g.scroller = {x + scroller_inset, v.y + pos, sd->bar.scroller_width, length};
  } else {
    const float y = v.bottom() - sd->bar.margin - thickness;
    g.rail = {v.x, y + rail_inset, v.width, sd->bar.width};
    g.scroller = {v.x + pos, y + scroller_inset, length, sd->bar.scroller_width};
  }
  return g;
}

SliderGeometry slider_geometry(const LayoutNode& n, const SliderStyle& style) {
  const auto& d = *n.node->as<SliderData>();
  SliderGeometry g;
  g.handle_radius = std::min(style.handle_radius, n.bounds.height / 2);
  g.center_y = n.bounds.y + n.bounds.height / 2;
  const float start = n.bounds.x + g.handle_radius;
  // The rail is inset by the radius at both ends, so the handle stays inside the bounds at either
  // extreme: width 114 with radius 7 leaves 100.
  const float length = std::max(0.0f, n.bounds.width - 2 * g.handle_radius);
  g.rail = {start, g.center_y - style.rail_thickness / 2, length, style.rail_thickness};
  const double span = d.max - d.min;
  const double t = span > 0 ? std::clamp((d.value - d.min) / span, 0.0, 1.0) : 0.0;
  g.handle_x = start + static_cast<float>(t) * length;
  return g;
}

double snap_to_step(double raw, double min, double max, double step) {
  // Written as a negation so that a NaN bound also returns here, before clamp sees it.
  if (!(max > min)) return min;
  double v = std::clamp(raw, min, max);
  if (step > 0) {
    // Steps count from min, not from zero: with min 1 and step 2, a raw 3.8 is 1.4 steps, rounds
    // to 1 and gives 3.
    v = min + std::round((v - min) / step) * step;
    // Keep to the grid inside the range: the last step may overshoot max.
    if (v > max + step * 1e-9) v -= step;
    // Takes off the tiny rounding excess that the tolerance above lets through.
    v = std::clamp(v, min, max);
  }
  return v;
}

double slider_value_at(const LayoutNode& n, const SliderStyle& style, float x) {
  const auto& d = *n.node->as<SliderData>();
  const SliderGeometry g = slider_geometry(n, style);
  const double t = g.rail.width > 0 ? std::clamp((x - g.rail.x) / g.rail.width, 0.0f, 1.0f) : 0.0;
  return snap_to_step(d.min + t * (d.max - d.min), d.min, d.max, d.step);
}

float pick_list_arrow_width(float text_size) { return std::round(text_size * 0.75f) + 8; }

MenuGeometry menu_geometry(const LayoutNode& n, Size window) {
  const auto& p = *n.node->as<PickListData>();
  MenuGeometry m;
  m.option_height = n.text_size * 1.3f + p.padding.vertical();
  const float border = 1;
  const float wanted = m.option_height * static_cast<float>(p.options.size()) + 2 * border;
  const float below = window.height - n.bounds.bottom();
  const float above = n.bounds.y;
  float height = wanted;
  float y = n.bounds.bottom();
  // Flips above only when the list doesn't fit below and there is more room above. In a window 300
  // high with the field from 200 to 230, a wanted 250 exceeds the 70 below, so the menu takes the
  // 200 above and max_scroll becomes 50.
  if (wanted > below && above > below) {
    height = std::min(wanted, above);
    y = n.bounds.y - height;
  } else {
    height = std::min(wanted, std::max(below, 0.0f));
  }
  m.bounds = {n.bounds.x, y, n.bounds.width, height};
  m.max_scroll = std::max(0.0f, wanted - height);
  return m;
}

std::optional<std::size_t> menu_option_at(const MenuGeometry& menu, std::size_t option_count, float scroll, Point p) {
  if (!menu.bounds.contains(p) || menu.option_height <= 0) return std::nullopt;
  // The 1 matches the border in menu_geometry. With options 20 high and a scroll of 30, a point 15
  // below the menu's top gives 44, which is option 2.
  const float y = p.y - menu.bounds.y - 1 + scroll;
  // Must come before the cast, since converting a negative float to an unsigned type is undefined.
  if (y < 0) return std::nullopt;
  const auto index = static_cast<std::size_t>(y / menu.option_height);
  if (index >= option_count) return std::nullopt;
  return index;
}

Rectangle text_input_inner(const LayoutNode& n) {
  const auto& t = *n.node->as<TextInputData>();
  const Rectangle& b = n.bounds;
  return {b.x + t.padding.left, b.y + t.padding.top, std::max(0.0f, b.width - t.padding.horizontal()),
          std::max(0.0f, b.height - t.padding.vertical())};
}

DropPlace drop_place_at(const LayoutNode& n, Point p) {
  const DropTarget* d = n.node->drop.get();
  if (!d || !d->edges) return DropPlace::Onto;
  const bool vertical = *d->edges == Axis::Vertical;
  const float length = vertical ? n.bounds.height : n.bounds.width;
  const float along = vertical ? p.y - n.bounds.y : p.x - n.bounds.x;
  // Capped at half so the two edge zones can't overlap. A length of 40 with a share of 0.25 gives
  // Before below 10, After from 30 and Onto between.
  const float edge = length * std::clamp(d->edge_share, 0.0f, 0.5f);
  if (along < edge) return DropPlace::Before;
  if (along >= length - edge) return DropPlace::After;
  return DropPlace::Onto;
}

Rectangle drop_line(const LayoutNode& n, DropPlace place, float width) {
  const DropTarget* d = n.node->drop.get();
  const Rectangle& b = n.bounds;
  if (!d || !d->edges || place == DropPlace::Onto) return b;
  if (*d->edges == Axis::Vertical) {
    const float y = place == DropPlace::Before ? b.y : b.bottom();
    return {b.x, y - width / 2, b.width, width};
  }
  const float x = place == DropPlace::Before ? b.x : b.right();
  return {x - width / 2, b.y, width, b.height};
}

}  // namespace tessaron::ui

#pragma once
// Points, sizes and rectangles in window units (pixels at scale 1), as floats so
// that layout can split space into fractions without losing it to rounding.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/geometry.h"
#include "core/saturating.h"

namespace tessaron::ui {

struct Point {
  float x = 0;
  float y = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  float width = 0;
  float height = 0;

  friend bool operator==(const Size&, const Size&) = default;
};

struct Rectangle {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  float right() const { return x + width; }
  float bottom() const { return y + height; }
  Point position() const { return {x, y}; }
  Size size() const { return {width, height}; }
  Point center() const { return {x + width / 2, y + height / 2}; }

  // Half-open: the right and bottom edges are outside.
  bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }

  // The common part, or nothing when the two do not overlap with a positive area.
  std::optional<Rectangle> intersection(const Rectangle& other) const {
    const float left = std::max(x, other.x);
    const float top = std::max(y, other.y);
    const float r = std::min(right(), other.right());
    const float b = std::min(bottom(), other.bottom());
    if (r <= left || b <= top) return std::nullopt;
    return Rectangle{left, top, r - left, b - top};
  }

  Rectangle translated(float dx, float dy) const { return {x + dx, y + dy, width, height}; }

  friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

// Where a widget is: its whole rectangle, scroll offsets applied, and the part
// of it in view (none when it is scrolled or clipped away entirely).
struct WidgetBounds {
  Rectangle whole;
  std::optional<Rectangle> visible;

  WidgetBounds() = default;
  // A widget wholly in view.
  WidgetBounds(Rectangle rect) : whole(rect), visible(rect) {}  // NOLINT: a rectangle is a widget shown whole
  WidgetBounds(Rectangle whole_rect, std::optional<Rectangle> visible_part)
      : whole(whole_rect), visible(visible_part) {}

  friend bool operator==(const WidgetBounds&, const WidgetBounds&) = default;
};

// The rectangle in whole pixels, each value cut toward zero and held within
// the integer's range: the one conversion from a laid-out rectangle to the
// desktop's, so a slot stored for the compositor and the pictures fanned in
// it land on the same pixels.
inline Rect whole_pixels(const Rectangle& box) {
  return {saturating_cast<std::int32_t>(box.x), saturating_cast<std::int32_t>(box.y),
          saturating_cast<std::int32_t>(box.width), saturating_cast<std::int32_t>(box.height)};
}

}  // namespace tessaron::ui

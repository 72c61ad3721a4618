#pragma once
// Points, sizes and rectangles in window units (pixels at scale 1), as floats so
// that layout can split space into fractions without losing it to rounding.

#include <algorithm>
#include <optional>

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

}  // namespace tessaron::ui

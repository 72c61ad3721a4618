/*
 * Gives the shelf tests a tolerant comparison of points, sizes and rectangles, and readable output
 * when one fails. same checks each coordinate through near and reports both values on a mismatch,
 * while the PrintTo overloads serve GoogleTest's own matchers and macros.
 */
#pragma once
// Window geometry is 32-bit float arithmetic, as on screen: compare to within
// a thousandth of a pixel rather than bit for bit.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "ui/geometry.h"

namespace tessaron::ui {
// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must stay in the
// namespace of the types they print.
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const Rectangle& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
}  // namespace tessaron::ui

namespace tessaron::shelf::testing {

// The bound itself still counts as near; NaN is near nothing, not even itself.
inline bool near(float a, float b) { return std::fabs(a - b) <= 1e-3f; }

// The leading :: is needed: inside this namespace a plain testing means the shelf's own.
inline ::testing::AssertionResult same(const ui::Point& a, const ui::Point& b) {
  if (near(a.x, b.x) && near(a.y, b.y)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}
inline ::testing::AssertionResult same(const ui::Size& a, const ui::Size& b) {
  if (near(a.width, b.width) && near(a.height, b.height)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.width << " x " << a.height << " vs " << b.width << " x " << b.height;
}
inline ::testing::AssertionResult same(const ui::Rectangle& a, const ui::Rectangle& b) {
  if (near(a.x, b.x) && near(a.y, b.y) && near(a.width, b.width) && near(a.height, b.height)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.width << " x " << a.height << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ")";
}

}  // namespace tessaron::shelf::testing

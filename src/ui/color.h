/*
 * Holds a colour as four plain floats with small factories and an alpha test; values are stored as
 * given, without clamping, which premultiply() does when it makes a pixel.
 */
#pragma once
// Colours as straight (not premultiplied) RGBA with components from 0 to 1.

#include <algorithm>

namespace tessaron::ui {

struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  // Opaque by default, so Color{} is black and differs from transparent().
  float a = 1;

  static constexpr Color rgb(float r, float g, float b) { return {r, g, b, 1}; }
  static constexpr Color rgba(float r, float g, float b, float a) { return {r, g, b, a}; }
  static constexpr Color transparent() { return {0, 0, 0, 0}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }

  constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool is_invisible() const { return a <= 0; }

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace tessaron::ui

#pragma once
// Drawing primitives on a Canvas: anti-aliased rounded boxes with borders,
// glyph masks and images, all clipped and blended source-over.

#include <cstdint>
#include <vector>

#include "ui/canvas.h"
#include "ui/geometry.h"
#include "ui/style.h"
#include "ui/text.h"

namespace tessaron::ui {

// An image already scaled to the size it is drawn at, premultiplied.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;
};

// Resamples straight RGBA pixels to width x height with a tent filter that
// widens when shrinking, so small icons stay smooth.
Bitmap scale_rgba(const std::uint8_t* rgba, int src_width, int src_height, int width, int height);

class Painter {
 public:
  explicit Painter(Canvas& canvas);

  // Clip rectangles nest: each is cut by the one around it.
  void push_clip(const Rectangle& r);
  void pop_clip();
  // Makes the pixels inside the current clip transparent.
  void clear_clip();

  // A box with per-corner radii. The border lies inside the bounds; radii are
  // limited to half the shorter side.
  void fill_box(const Rectangle& bounds, const Radius& radius, Color background, Color border, float border_width);
  // A glyph with its mask's top left at pixel (x, y).
  void draw_mask(const GlyphMask& mask, int x, int y, Color color);
  // An anti-aliased triangle (small arrows and chevrons).
  void fill_triangle(Point a, Point b, Point c, Color color);
  // A bitmap with its top left at pixel (x, y), its corners cut round by
  // `radius` (anti-aliased, as a box's) and its alpha times `opacity`.
  void draw_bitmap(const Bitmap& bitmap, int x, int y, const Radius& radius = {}, float opacity = 1);
  // The pixels of `layer` (a canvas as large as this one) inside `bounds`,
  // laid over the same pixels here with their alpha times `opacity`.
  void draw_layer(const Canvas& layer, const Rectangle& bounds, float opacity);

 private:
  struct Clip {
    int x0, y0, x1, y1;
  };
  Canvas& canvas_;
  std::vector<Clip> clips_;
};

}  // namespace tessaron::ui

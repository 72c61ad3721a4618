/*
 * Draws boxes, glyph masks, triangles, bitmaps and whole layers into a canvas of premultiplied
 * 32-bit pixels with alpha in the top byte. The drawing methods cut their pixel range to the top
 * of the clip stack, work out a premultiplied source pixel and blend it with over(), so later
 * calls land on top of earlier ones. Shapes are measured at pixel centres, half a unit in from the
 * pixel's corner. Scaling stands apart: scale_rgba turns straight RGBA bytes into a premultiplied
 * Bitmap of the wanted size, which draw_bitmap places pixel for pixel.
 */
#include "ui/painter.h"

#include <algorithm>
#include <cmath>

namespace tessaron::ui {

namespace {

// Multiplies every channel of a packed pixel by f / 256, f in 0..256.
inline Pixel scale_pixel(Pixel p, std::uint32_t f) {
  // Two channels are multiplied at once, with an empty byte above each to take the product: 255 *
  // 256 still fits in 16 bits, so nothing spills into the neighbour.
  const std::uint32_t rb = (((p & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
  // These two channels were moved down before multiplying, so their products already lie in the
  // right bytes and need no shift back.
  const std::uint32_t ag = (((p >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// Source over destination, both premultiplied.
inline Pixel over(Pixel src, Pixel dst) {
  const std::uint32_t sa = src >> 24;
  if (sa == 255) return src;
  if (src == 0) return dst;
  // Using 256 - sa keeps an opaque destination opaque despite the truncation: with sa 128, 255
  // scales to 127 and 128 + 127 is 255. The sum cannot overflow as long as no source colour
  // channel exceeds its alpha.
  return src + scale_pixel(dst, 256 - sa);
}

// Stretches 0..255 to the 0..256 that scale_pixel takes, so full coverage changes nothing: 127
// stays 127, 128 becomes 129 and 255 becomes 256.
inline std::uint32_t factor(std::uint32_t coverage) { return coverage + (coverage >> 7); }

// A colour with its channels clamped to 0..1 and multiplied by alpha, so mixes of two of them can
// be added up channel by channel. The default is fully transparent.
struct Premultiplied {
  float a = 0;
  float r = 0;
  float g = 0;
  float b = 0;

  explicit Premultiplied(Color c) {
    a = std::clamp(c.a, 0.0f, 1.0f);
    r = std::clamp(c.r, 0.0f, 1.0f) * a;
    g = std::clamp(c.g, 0.0f, 1.0f) * a;
    b = std::clamp(c.b, 0.0f, 1.0f) * a;
  }
  Premultiplied() = default;
};

// v is never negative here, so adding a half and truncating rounds to nearest.
inline std::uint32_t byte_of(float v) {
  return static_cast<std::uint32_t>(v * 255.0f + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

// The inputs must lie in 0..1, since a larger value would carry into the next channel's byte.
inline Pixel pack(float a, float r, float g, float b) {
  return (byte_of(a) << 24) | (byte_of(r) << 16) | (byte_of(g) << 8) | byte_of(b);
}

// Signed distance from a point to a box with per-corner radii (negative inside).
struct RoundedBox {
  float cx = 0, cy = 0, hw = 0, hh = 0;
  float tl = 0, tr = 0, br = 0, bl = 0;
  bool valid = false;

  // The inset shrinks the box on every side around the same centre and takes the same amount off
  // the radii, which keeps a border's inner and outer curves concentric. Radii stop at half the
  // shorter side: a 20 x 10 box with radius 8 and inset 1 leaves 18 x 8, so 7 is cut to 4. If the
  // inset uses up the box, valid stays false and coverage is 0.
  RoundedBox(const Rectangle& r, const Radius& radius, float inset) {
    const float w = r.width - 2 * inset;
    const float h = r.height - 2 * inset;
    if (w <= 0 || h <= 0) return;
    valid = true;
    cx = r.x + r.width / 2;
    cy = r.y + r.height / 2;
    hw = w / 2;
    hh = h / 2;
    const float limit = std::min(hw, hh);
    const auto fit = [&](float v) { return std::clamp(v - inset, 0.0f, limit); };
    tl = fit(radius.top_left);
    tr = fit(radius.top_right);
    br = fit(radius.bottom_right);
    bl = fit(radius.bottom_left);
  }

  // The quadrant of the point picks the radius, then q is the point's offset from the centre of
  // that corner's circle. Outside the corner the square root gives the distance; inside, the
  // nearer edge does, through the min term.
  float distance(float px, float py) const {
    const float dx = px - cx;
    const float dy = py - cy;
    const float r = dx < 0 ? (dy < 0 ? tl : bl) : (dy < 0 ? tr : br);
    const float qx = std::fabs(dx) - hw + r;
    const float qy = std::fabs(dy) - hh + r;
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  }

  // Approximates how much of the pixel is covered by a ramp one pixel wide across the edge. For a
  // straight edge at x = 0.25 the centre 0.5 is at distance -0.25, giving 0.75.
  float coverage(float px, float py) const {
    if (!valid) return 0;
    return std::clamp(0.5f - distance(px, py), 0.0f, 1.0f);
  }
};

}  // namespace

// The bottom clip is the whole canvas; the drawing loops rely on it to stay within the canvas's
// rows and columns.
Painter::Painter(Canvas& canvas) : canvas_(canvas) { clips_.push_back({0, 0, canvas.width(), canvas.height()}); }

// Edges are rounded rather than the size, so rectangles that share an edge also share the rounded
// one, with no gap or overlap between their clips.
void Painter::push_clip(const Rectangle& r) {
  const Clip& outer = clips_.back();
  Clip c{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
         static_cast<int>(std::lround(r.right())), static_cast<int>(std::lround(r.bottom()))};
  c.x0 = std::max(c.x0, outer.x0);
  c.y0 = std::max(c.y0, outer.y0);
  // A rectangle outside the outer clip becomes an empty range instead of a reversed one.
  c.x1 = std::max(c.x0, std::min(c.x1, outer.x1));
  c.y1 = std::max(c.y0, std::min(c.y1, outer.y1));
  clips_.push_back(c);
}

void Painter::pop_clip() {
  // The canvas-wide clip stays, so clips_.back() is valid even after one pop too many.
  if (clips_.size() > 1) clips_.pop_back();
}

// Overwrites instead of blending, because a transparent pixel put through over() would leave the
// old one in place.
void Painter::clear_clip() {
  const Clip& c = clips_.back();
  for (int y = c.y0; y < c.y1; ++y) std::fill(canvas_.row(y) + c.x0, canvas_.row(y) + c.x1, Pixel{0});
}

void Painter::fill_box(const Rectangle& bounds, const Radius& radius, Color background, Color border,
                       float border_width) {
  // Written as a negation so that a NaN size is turned away too.
  if (!(bounds.width > 0) || !(bounds.height > 0)) return;
  const bool has_border = border_width > 0;
  const Premultiplied bg(background);
  const Premultiplied bd = has_border ? Premultiplied(border) : Premultiplied();
  if (bg.a <= 0 && bd.a <= 0 && !has_border) return;

  const RoundedBox outer(bounds, radius, 0);
  // A border thicker than half the shorter side would cross itself. At the limit the inner box is
  // empty and has no coverage, so the whole box takes the border colour.
  const float width = std::min(border_width, std::min(bounds.width, bounds.height) / 2);
  const RoundedBox inner(bounds, radius, has_border ? width : 0);

  const Clip& clip = clips_.back();
  // Rounding outwards takes in edge pixels that are only partly covered.
  const int ix0 = std::max(clip.x0, static_cast<int>(std::floor(bounds.x)));
  const int ix1 = std::min(clip.x1, static_cast<int>(std::ceil(bounds.right())));
  const int iy0 = std::max(clip.y0, static_cast<int>(std::floor(bounds.y)));
  const int iy1 = std::min(clip.y1, static_cast<int>(std::ceil(bounds.bottom())));
  if (ix0 >= ix1 || iy0 >= iy1) return;

  // Mixes border and background by the inner box's coverage, then fades the result by the outer
  // one's. With co 1 and ci 0.25 the pixel is three quarters border.
  const auto shade = [&](float px, float py) -> Pixel {
    const float co = outer.coverage(px, py);
    if (co <= 0) return 0;
    // Without a border the inner box equals the outer one, and using its coverage as well would
    // fade the edge twice.
    const float ci = has_border ? inner.coverage(px, py) : 1.0f;
    const float k = 1 - ci;
    return pack((bd.a * k + bg.a * ci) * co, (bd.r * k + bg.r * ci) * co, (bd.g * k + bg.g * ci) * co,
                (bd.b * k + bg.b * ci) * co);
  };

  // Columns near the left and right edges need the full distance per pixel;
  // between them a row has one colour.
  const float left_room = std::max({outer.tl, outer.bl, has_border ? width : 0.0f}) + 1;
  // The extra 1 leaves room for the soft edge. A box from x = 10 to 110 with radius 8 and border 1
  // has 9 on both sides, so its plain span runs from 19 to 101.
  const float right_room = std::max({outer.tr, outer.br, has_border ? width : 0.0f}) + 1;
  const int lo = std::clamp(static_cast<int>(std::ceil(bounds.x + left_room)), ix0, ix1);
  // Clamping to lo makes the three spans meet exactly in a narrow or clipped box too; translucent
  // pixels drawn twice would come out too dense.
  const int hi = std::clamp(static_cast<int>(std::floor(bounds.right() - right_room)), lo, ix1);
  const float mid_x = bounds.x + bounds.width / 2;

  for (int y = iy0; y < iy1; ++y) {
    Pixel* row = canvas_.row(y);
    const float py = static_cast<float>(y) + 0.5f;
    for (int x = ix0; x < lo; ++x) row[x] = over(shade(static_cast<float>(x) + 0.5f, py), row[x]);
    if (hi > lo) {
      const Pixel c = shade(mid_x, py);
      if ((c >> 24) == 255) {
        std::fill(row + lo, row + hi, c);
      } else if (c != 0) {
        for (int x = lo; x < hi; ++x) row[x] = over(c, row[x]);
      }
    }
    for (int x = hi; x < ix1; ++x) row[x] = over(shade(static_cast<float>(x) + 0.5f, py), row[x]);
  }
}

void Painter::draw_mask(const GlyphMask& mask, int x, int y, Color color) {
  if (mask.width == 0 || mask.height == 0) return;
  const Pixel c = premultiply(color);
  if (c == 0) return;
  const Clip& clip = clips_.back();
  const int x0 = std::max(clip.x0, x);
  const int x1 = std::min(clip.x1, x + mask.width);
  const int y0 = std::max(clip.y0, y);
  const int y1 = std::min(clip.y1, y + mask.height);
  for (int py = y0; py < y1; ++py) {
    Pixel* row = canvas_.row(py);
    // Moved back by x so that canvas columns index it directly: with x = 30, column 32 reads mask
    // column 2.
    const std::uint8_t* cov = mask.coverage.data() + static_cast<std::size_t>(py - y) * mask.width - x;
    for (int px = x0; px < x1; ++px) {
      const std::uint32_t a = cov[px];
      if (a == 0) continue;
      row[px] = over(a == 255 ? c : scale_pixel(c, factor(a)), row[px]);
    }
  }
}

// Anti-aliases by testing 16 points per pixel against the three edges and using the share that
// falls inside as coverage.
void Painter::fill_triangle(Point a, Point b, Point c, Color color) {
  const Pixel full = premultiply(color);
  if (full == 0) return;
  const Clip& clip = clips_.back();
  const int x0 = std::max(clip.x0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  const int y0 = std::max(clip.y0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  // The cross product's sign tells on which side of the line from p to q the point lies.
  const auto edge = [](Point p, Point q, float x, float y) {
    return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
  };
  const float area = edge(a, b, c.x, c.y);
  if (area == 0) return;
  // Flips the tests for corners given in the other turning direction, so their order does not
  // matter. A zero area has no inside and has already returned.
  const float sign = area > 0 ? 1.0f : -1.0f;
  constexpr int kSamples = 4;
  for (int y = y0; y < y1; ++y) {
    Pixel* row = canvas_.row(y);
    for (int x = x0; x < x1; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel, evenly spaced about its
          // centre.
          const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples;
          const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples;
          if (edge(a, b, px, py) * sign >= 0 && edge(b, c, px, py) * sign >= 0 && edge(c, a, px, py) * sign >= 0) {
            ++inside;
          }
        }
      }
      if (inside == 0) continue;
      // All 16 samples give 256, which means unscaled; 4 of them give 64, a quarter.
      const std::uint32_t f = static_cast<std::uint32_t>(inside * 256 / (kSamples * kSamples));
      row[x] = over(f >= 256 ? full : scale_pixel(full, f), row[x]);
    }
  }
}

// The bitmap is drawn at its own size with its top left at x, y. Only pixels in the corner areas
// pay for the distance calculation; the others take the opacity alone.
void Painter::draw_bitmap(const Bitmap& bitmap, int x, int y, const Radius& radius, float opacity) {
  const Clip& clip = clips_.back();
  const int x0 = std::max(clip.x0, x);
  const int x1 = std::min(clip.x1, x + bitmap.width);
  const int y0 = std::max(clip.y0, y);
  const int y1 = std::min(clip.y1, y + bitmap.height);
  const std::uint32_t whole = factor(byte_of(std::clamp(opacity, 0.0f, 1.0f)));
  if (whole == 0) return;
  const Rectangle bounds{static_cast<float>(x), static_cast<float>(y), static_cast<float>(bitmap.width),
                         static_cast<float>(bitmap.height)};
  const RoundedBox shape(bounds, radius, 0);
  // Rows and columns this far from the edges lie clear of every corner.
  const int left_room = static_cast<int>(std::ceil(std::max(shape.tl, shape.bl)));
  const int right_room = static_cast<int>(std::ceil(std::max(shape.tr, shape.br)));
  const int top_room = static_cast<int>(std::ceil(std::max(shape.tl, shape.tr)));
  const int bottom_room = static_cast<int>(std::ceil(std::max(shape.bl, shape.br)));
  for (int py = y0; py < y1; ++py) {
    Pixel* row = canvas_.row(py);
    const Pixel* src = bitmap.pixels.data() + static_cast<std::size_t>(py - y) * bitmap.width - x;
    const bool corner_row = py < y + top_room || py >= y + bitmap.height - bottom_room;
    for (int px = x0; px < x1; ++px) {
      std::uint32_t f = whole;
      if (corner_row && (px < x + left_room || px >= x + bitmap.width - right_room)) {
        const float cover = shape.coverage(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f);
        // Both factors are out of 256, so their product is shifted back down: half opacity and
        // half coverage are 129 each and give 65, about a quarter.
        f = (f * factor(byte_of(cover))) >> 8;
      }
      const Pixel p = f >= 256 ? src[px] : scale_pixel(src[px], f);
      row[px] = over(p, row[px]);
    }
  }
}

// Lays a canvas of the same size over this one, pixel on matching pixel; a layer of another size
// draws nothing. Opacity applies to the finished layer, so shapes overlapping within it do not
// show through each other as it fades.
void Painter::draw_layer(const Canvas& layer, const Rectangle& bounds, float opacity) {
  if (layer.width() != canvas_.width() || layer.height() != canvas_.height()) return;
  const std::uint32_t f = factor(byte_of(std::clamp(opacity, 0.0f, 1.0f)));
  if (f == 0) return;
  // Pushed and popped at once just to get bounds rounded and cut to the current clip by
  // push_clip's own rules.
  push_clip(bounds);
  const Clip c = clips_.back();
  pop_clip();
  for (int y = c.y0; y < c.y1; ++y) {
    const Pixel* src = layer.row(y);
    Pixel* row = canvas_.row(y);
    for (int x = c.x0; x < c.x1; ++x) {
      if (src[x] != 0) row[x] = over(f >= 256 ? src[x] : scale_pixel(src[x], f), row[x]);
    }
  }
}

namespace {

// One pass of the tent-filter resample along rows: src is n_lines x src_len
// values of 4 channels, the result n_lines x dst_len.
std::vector<float> resample(const std::vector<float>& src, int lines, int src_len, int dst_len, bool along_rows) {
  // With along_rows false the roles turn: a line is a column, and src holds src_len rows of
  // `lines` values.
  std::vector<float> out(static_cast<std::size_t>(lines) * dst_len * 4, 0.0f);
  const float scale = static_cast<float>(src_len) / static_cast<float>(dst_len);
  // When shrinking, the tent widens with the scale so that no source value is skipped; when
  // magnifying, it stays at 1, which is linear interpolation.
  const float support = std::max(1.0f, scale);
  std::vector<float> weights;
  for (int d = 0; d < dst_len; ++d) {
    // Maps the centre of the output pixel into source positions. For 8 to 4, d = 1 gives 2.5 with
    // support 2, so sources 1 to 4 weigh 0.25, 0.75, 0.75 and 0.25.
    const float center = (static_cast<float>(d) + 0.5f) * scale - 0.5f;
    // The ends of the tent weigh nothing, so a source lying exactly there is left out.
    const int first = std::max(0, static_cast<int>(std::floor(center - support)) + 1);
    const int last = std::min(src_len - 1, static_cast<int>(std::ceil(center + support)) - 1);
    weights.clear();
    float total = 0;
    for (int s = first; s <= last; ++s) {
      const float w = std::max(0.0f, 1.0f - std::fabs(static_cast<float>(s) - center) / support);
      weights.push_back(w);
      total += w;
    }
    if (total <= 0) {
      // Magnifying near an edge: take the nearest source value.
      const int nearest = std::clamp(static_cast<int>(std::lround(center)), 0, src_len - 1);
      for (int line = 0; line < lines; ++line) {
        const std::size_t si = along_rows ? (static_cast<std::size_t>(line) * src_len + nearest) * 4
                                          : (static_cast<std::size_t>(nearest) * lines + line) * 4;
        const std::size_t di = along_rows ? (static_cast<std::size_t>(line) * dst_len + d) * 4
                                          : (static_cast<std::size_t>(d) * lines + line) * 4;
        for (int ch = 0; ch < 4; ++ch) out[di + ch] = src[si + ch];
      }
      continue;
    }
    for (int line = 0; line < lines; ++line) {
      float acc[4] = {0, 0, 0, 0};
      for (int s = first; s <= last; ++s) {
        const float w = weights[s - first];
        const std::size_t si = along_rows ? (static_cast<std::size_t>(line) * src_len + s) * 4
                                          : (static_cast<std::size_t>(s) * lines + line) * 4;
        for (int ch = 0; ch < 4; ++ch) acc[ch] += src[si + ch] * w;
      }
      const std::size_t di = along_rows ? (static_cast<std::size_t>(line) * dst_len + d) * 4
                                        : (static_cast<std::size_t>(d) * lines + line) * 4;
      // Dividing by the actual sum makes up for weights cut off at the image's edge, where the
      // total is smaller, so an even colour stays even there.
      for (int ch = 0; ch < 4; ++ch) out[di + ch] = acc[ch] / total;
    }
  }
  return out;
}

}  // namespace

// Expects four bytes per pixel, red, green, blue, alpha, with rows packed tightly. A null source
// or a size of zero or less gives back an empty bitmap.
Bitmap scale_rgba(const std::uint8_t* rgba, int src_width, int src_height, int width, int height) {
  Bitmap out;
  if (!rgba || src_width <= 0 || src_height <= 0 || width <= 0 || height <= 0) return out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * height);
  // Premultiply first so transparent pixels lend no colour to their neighbours.
  std::vector<float> src(static_cast<std::size_t>(src_width) * src_height * 4);
  for (std::size_t i = 0; i < src.size() / 4; ++i) {
    const float a = rgba[i * 4 + 3] / 255.0f;
    // Alpha goes first to match the order in which the results are handed to pack().
    src[i * 4 + 0] = a;
    src[i * 4 + 1] = rgba[i * 4 + 0] / 255.0f * a;
    src[i * 4 + 2] = rgba[i * 4 + 1] / 255.0f * a;
    src[i * 4 + 3] = rgba[i * 4 + 2] / 255.0f * a;
  }
  // Widths first, then heights: the first pass yields src_height rows of the new width, which the
  // second reads as `width` columns.
  const auto rows = resample(src, src_height, src_width, width, true);
  const auto both = resample(rows, width, src_height, height, false);
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const float a = std::clamp(both[i * 4], 0.0f, 1.0f);
    // Colour is held at or below alpha, since rounding in the filter could push it over and over()
    // would then carry between channels.
    out.pixels[i] = pack(a, std::clamp(both[i * 4 + 1], 0.0f, a), std::clamp(both[i * 4 + 2], 0.0f, a),
                         std::clamp(both[i * 4 + 3], 0.0f, a));
  }
  return out;
}

}  // namespace tessaron::ui

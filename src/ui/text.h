#pragma once
// Text: font faces behind a small rasteriser interface, a fallback chain of
// faces, shaping into positioned glyphs with line wrapping, and the caches
// that keep a repaint from touching the font files.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <optional>

#include "ui/geometry.h"

namespace tessaron::ui {

// Vertical metrics of a face at one size, in pixels; descent is negative.
struct FontMetrics {
  float ascent = 0;
  float descent = 0;
  float line_gap = 0;
};

// One glyph's coverage, 0 (none) to 255 (full), row by row.
struct GlyphMask {
  int width = 0;
  int height = 0;
  int left = 0;  // columns from the pen position to the mask's left edge
  int top = 0;   // rows from the baseline to the mask's top edge (negative: above it)
  std::vector<std::uint8_t> coverage;
};

// One font face. stb_truetype serves natively; a platform rasteriser (for
// example DirectWrite, for hinted small text) can take its place.
class GlyphRasterizer {
 public:
  GlyphRasterizer() = default;
  virtual ~GlyphRasterizer() = default;
  GlyphRasterizer(const GlyphRasterizer&) = delete;
  GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

  // 0 when the face has no glyph for the character.
  virtual std::uint32_t glyph_index(char32_t character) const = 0;
  virtual FontMetrics metrics(float size) const = 0;
  virtual float advance(std::uint32_t glyph, float size) const = 0;
  virtual float kerning(std::uint32_t left, std::uint32_t right, float size) const = 0;
  // subpixel_x in [0, 1): how far right of a whole pixel the pen stands.
  virtual GlyphMask rasterize(std::uint32_t glyph, float size, float subpixel_x) const = 0;
};

// A TrueType face read by stb_truetype, or nothing when the bytes are not a font.
std::unique_ptr<GlyphRasterizer> load_truetype(std::vector<std::uint8_t> font_file, int face_index = 0);
std::unique_ptr<GlyphRasterizer> load_truetype_file(const std::filesystem::path& path);
// From a font file or a collection of faces (.ttc): the face whose family
// name is `family` (ASCII case ignored), else the first face.
std::unique_ptr<GlyphRasterizer> load_truetype_family(std::vector<std::uint8_t> font_file, std::string_view family);
// The family name of a font file's first face, as the file names it.
std::string truetype_family_name(const std::vector<std::uint8_t>& font_file, int face_index = 0);

struct PositionedGlyph {
  std::uint16_t face = 0;
  std::uint32_t glyph = 0;
  float x = 0;         // pen position from the text box's left edge
  float baseline = 0;  // from the text box's top edge
  std::uint32_t line = 0;

  friend bool operator==(const PositionedGlyph&, const PositionedGlyph&) = default;
};

struct TextLine {
  std::size_t begin = 0;  // byte range of the line in the text
  std::size_t end = 0;
  float width = 0;
};

struct ShapedText {
  float size = 0;
  Size bounds;  // widest line by the number of lines times the line height
  float line_height = 0;
  std::vector<PositionedGlyph> glyphs;
  std::vector<TextLine> lines;
};

// The faces a program draws with: the first that has a character draws it.
// Not thread-safe; belongs to the user-interface thread.
class Fonts {
 public:
  explicit Fonts(std::vector<std::unique_ptr<GlyphRasterizer>> faces);
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  bool empty() const { return faces_.empty(); }

  // Lays `text` out in lines of at most `max_width` (breaking at spaces, or
  // inside a word longer than a line) and at every line feed. line_height is
  // in pixels. Results are cached.
  std::shared_ptr<const ShapedText> shape(std::string_view text, float size, float line_height, float max_width);

  // Pen positions before each character boundary of one line of text:
  // element i is the x of the boundary at byte offsets()[i]. For carets.
  struct Boundaries {
    std::vector<std::size_t> offsets;
    std::vector<float> x;
  };
  Boundaries boundaries(std::string_view text, float size);

  const GlyphMask& mask(std::uint16_t face, std::uint32_t glyph, float size, int subpixel_step);
  static constexpr int kSubpixelSteps = 4;

  FontMetrics metrics(float size) const;

 private:
  struct Resolved {
    std::uint16_t face;
    std::uint32_t glyph;
  };
  Resolved resolve(char32_t c);
  float advance(Resolved g, float size);
  ShapedText layout(std::string_view text, float size, float line_height, float max_width);

  std::vector<std::unique_ptr<GlyphRasterizer>> faces_;
  std::unordered_map<char32_t, Resolved> resolved_;
  std::unordered_map<std::uint64_t, float> advances_;
  std::unordered_map<std::uint64_t, GlyphMask> masks_;
  std::unordered_map<std::string, std::shared_ptr<const ShapedText>> shaped_;
};

// Decodes UTF-8, turning each invalid byte into U+FFFD. Returns the character
// and moves `pos` past it.
char32_t next_codepoint(std::string_view text, std::size_t& pos);

}  // namespace tessaron::ui

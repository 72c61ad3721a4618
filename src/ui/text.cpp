/*
 * Loads TrueType faces through stb_truetype and turns UTF-8 text into positioned glyphs, wrapped
 * lines and coverage masks. A loader checks the font bytes and returns a face or null; Fonts keeps
 * the usable faces in order and tries them in that order for a character. A call to shape runs
 * layout on a cache miss, which resolves characters to a face and glyph, sums advances and kerning
 * into pen positions, then cuts the paragraph into lines. Drawing then asks mask for the face and
 * glyph numbers found in the shaped text. Caches of characters, advances, masks and shaped texts
 * are filled along the way, so even lookups change the object.
 */
#include "ui/text.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <stb_truetype.h>

#include "core/files.h"
#include "core/utf8.h"

namespace tessaron::ui {

// The callers loop until pos reaches the end of the text, so they rely on decode_utf8 reporting a
// length of at least one, even for an invalid byte. pos must be inside the text on entry.
char32_t next_codepoint(std::string_view text, std::size_t& pos) {
  const auto step = decode_utf8(text, pos);
  pos += step.length;
  return step.valid ? step.code : U'\uFFFD';
}

// ---------------------------------------------------------------------------
// stb_truetype face.

namespace {

// Works in two steps: the constructor takes the bytes, then init must succeed before another
// method is called, because they all read info_.
class StbFace final : public GlyphRasterizer {
 public:
  explicit StbFace(std::vector<std::uint8_t> file) : file_(std::move(file)) {}

  bool init(int face_index) {
    // The offset is negative when the file has no face with this index, and it must be ruled out
    // before it is used to address the data.
    const int offset = stbtt_GetFontOffsetForIndex(file_.data(), face_index);
    if (offset < 0) return false;
    if (!stbtt_InitFont(&info_, file_.data(), offset)) return false;
    stbtt_GetFontVMetrics(&info_, &ascent_, &descent_, &line_gap_);
    // A face without a positive ascent is refused, as layout places baselines from it.
    return ascent_ > 0;
  }

  std::uint32_t glyph_index(char32_t c) const override {
    return static_cast<std::uint32_t>(stbtt_FindGlyphIndex(&info_, static_cast<int>(c)));
  }

  FontMetrics metrics(float size) const override {
    const float s = scale(size);
    return {ascent_ * s, descent_ * s, line_gap_ * s};
  }

  float advance(std::uint32_t glyph, float size) const override {
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&info_, static_cast<int>(glyph), &advance, &bearing);
    return advance * scale(size);
  }

  float kerning(std::uint32_t left, std::uint32_t right, float size) const override {
    return stbtt_GetGlyphKernAdvance(&info_, static_cast<int>(left), static_cast<int>(right)) * scale(size);
  }

  GlyphMask rasterize(std::uint32_t glyph, float size, float subpixel_x) const override {
    const float s = scale(size);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is in whole pixels around the pen, with y growing downwards, so y0 is normally
    // negative for a glyph that rises above the baseline. The same scale and subpixel shift must
    // go to the drawing call below, or the outline would not fit the box.
    stbtt_GetGlyphBitmapBoxSubpixel(&info_, static_cast<int>(glyph), s, s, subpixel_x, 0, &x0, &y0, &x1, &y1);
    GlyphMask mask;
    mask.width = std::max(0, x1 - x0);
    mask.height = std::max(0, y1 - y0);
    mask.left = x0;
    mask.top = y0;
    // A glyph with no outline, such as a space, ends here with an empty coverage vector.
    if (mask.width == 0 || mask.height == 0) return mask;
    mask.coverage.resize(static_cast<std::size_t>(mask.width) * mask.height);
    // The second mask.width is the stride: rows are packed without padding, matching the size just
    // given to coverage.
    stbtt_MakeGlyphBitmapSubpixel(&info_, mask.coverage.data(), mask.width, mask.height, mask.width, s, s, subpixel_x,
                                  0, static_cast<int>(glyph));
    return mask;
  }

 private:
  // Font units to pixels, with size taken as the height of the em square. At 16 pixels and 2048
  // units per em the factor is 1/128, so an advance of 1024 units becomes 8 pixels.
  float scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info_, size); }

  // info_ keeps a pointer into these bytes, so they must live as long as the face and must not be
  // resized or replaced after init.
  std::vector<std::uint8_t> file_;
  stbtt_fontinfo info_{};
  int ascent_ = 0;
  int descent_ = 0;
  int line_gap_ = 0;
};

}  // namespace

std::unique_ptr<GlyphRasterizer> load_truetype(std::vector<std::uint8_t> font_file, int face_index) {
  // stb_truetype receives a bare pointer without a length, so this minimum has to be checked
  // before the first call.
  if (font_file.size() < 12) return nullptr;
  auto face = std::make_unique<StbFace>(std::move(font_file));
  if (!face->init(face_index)) return nullptr;
  return face;
}

std::unique_ptr<GlyphRasterizer> load_truetype_file(const std::filesystem::path& path) {
  const auto bytes = read_file_bytes(path);
  if (!bytes) return nullptr;
  return load_truetype(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
}

namespace {

// Name id 1 (family) from the Microsoft (UTF-16BE) or Macintosh (Roman) name records.
std::string family_of(const stbtt_fontinfo& info) {
  int length = 0;
  // The returned name is not null-terminated; length gives its size in bytes.
  if (const char* n = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MICROSOFT, STBTT_MS_EID_UNICODE_BMP,
                                              STBTT_MS_LANG_ENGLISH, 1)) {
    std::string out;
    // Two bytes make one unit, high byte first: 0x00 0x41 gives U+0041, "A". An odd last byte is
    // ignored.
    for (int i = 0; i + 1 < length; i += 2) {
      const unsigned hi = static_cast<unsigned char>(n[i]);
      const unsigned lo = static_cast<unsigned char>(n[i + 1]);
      append_utf8(out, static_cast<char32_t>((hi << 8) | lo));
    }
    return out;
  }
  if (const char* n = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MAC, STBTT_MAC_EID_ROMAN,
                                              STBTT_MAC_LANG_ENGLISH, 1)) {
    return std::string(n, static_cast<std::size_t>(length));
  }
  return {};
}

// Only A to Z are folded; other bytes, including those of multi-byte characters, must match
// exactly.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<GlyphRasterizer> load_truetype_family(std::vector<std::uint8_t> font_file, std::string_view family) {
  if (font_file.size() < 12) return nullptr;
  // The count is 0 for data that is not recognised as a font. Trying index 0 anyway does no harm,
  // since load_truetype then returns null.
  const int faces = std::max(1, stbtt_GetNumberOfFonts(font_file.data()));
  int chosen = 0;
  for (int i = 0; i < faces; ++i) {
    const int offset = stbtt_GetFontOffsetForIndex(font_file.data(), i);
    stbtt_fontinfo info{};
    // An unreadable face is skipped so that a later one in the collection can still match.
    if (offset < 0 || !stbtt_InitFont(&info, font_file.data(), offset)) continue;
    if (same_name(family_of(info), family)) {
      chosen = i;
      break;
    }
  }
  // Just the index is carried over: each info above pointed into font_file, which is moved away
  // here.
  return load_truetype(std::move(font_file), chosen);
}

std::string truetype_family_name(const std::vector<std::uint8_t>& font_file, int face_index) {
  if (font_file.size() < 12) return {};
  const int offset = stbtt_GetFontOffsetForIndex(font_file.data(), face_index);
  stbtt_fontinfo info{};
  if (offset < 0 || !stbtt_InitFont(&info, font_file.data(), offset)) return {};
  return family_of(info);
}

// ---------------------------------------------------------------------------
// Fonts.

namespace {

// Sizes are told apart in steps of 1/64 pixel, so 13.5 becomes 864. Sizes that round to the same
// step share cached advances and masks.
std::uint32_t size_key(float size) { return static_cast<std::uint32_t>(std::lround(std::max(size, 0.0f) * 64)); }

// Packs the fields side by side: face from bit 56, glyph in bits 32 to 55, size in bits 8 to 31,
// subpixel in bits 0 to 7. Widening one field means moving its neighbours, or different glyphs
// would collide.
std::uint64_t glyph_key(std::uint16_t face, std::uint32_t glyph, float size, int subpixel) {
  return (std::uint64_t{face} << 56) ^ (std::uint64_t{glyph & 0xFFFFFF} << 32) ^
         (std::uint64_t{size_key(size) & 0xFFFFFF} << 8) ^ static_cast<std::uint64_t>(subpixel & 0xFF);
}

constexpr std::size_t kMaxMasks = 4096;
constexpr std::size_t kMaxShaped = 2048;

// These are the places where a line may break. A no-break space is not among them, so it holds its
// words together.
bool is_space(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

Fonts::Fonts(std::vector<std::unique_ptr<GlyphRasterizer>> faces) {
  for (auto& face : faces) {
    // Null faces are dropped, so a failed loader result may be passed in. Face numbers count the
    // faces that remain.
    if (face) faces_.push_back(std::move(face));
  }
}

FontMetrics Fonts::metrics(float size) const {
  // With no faces, made-up proportions keep layout working: size 10 gives an ascent of 8 and a
  // descent of -2.
  if (faces_.empty()) return {size * 0.8f, -size * 0.2f, 0};
  return faces_.front()->metrics(size);
}

Fonts::Resolved Fonts::resolve(char32_t c) {
  if (auto it = resolved_.find(c); it != resolved_.end()) return it->second;
  Resolved r{0, 0};
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    // Glyph 0 means the face lacks the character, so the search goes on to the next face.
    if (const auto glyph = faces_[i]->glyph_index(c); glyph != 0) {
      r = {static_cast<std::uint16_t>(i), glyph};
      break;
    }
  }
  // Characters no face has are drawn as the first face's missing-glyph box.
  resolved_.emplace(c, r);
  return r;
}

float Fonts::advance(Resolved g, float size) {
  if (faces_.empty()) return size * 0.5f;
  const auto key = glyph_key(g.face, g.glyph, size, 0);
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  const float a = faces_[g.face]->advance(g.glyph, size);
  advances_.emplace(key, a);
  return a;
}

// The reference stays valid until a later miss finds the cache full and clears it, so use or copy
// the mask before asking for many more.
const GlyphMask& Fonts::mask(std::uint16_t face, std::uint32_t glyph, float size, int subpixel_step) {
  const auto key = glyph_key(face, glyph, size, subpixel_step + 1);
  if (auto it = masks_.find(key); it != masks_.end()) return it->second;
  if (masks_.size() >= kMaxMasks) masks_.clear();
  GlyphMask m;
  if (face < faces_.size()) {
    // Steps 0 to 3 become shifts of 0, 0.25, 0.5 and 0.75 pixel.
    m = faces_[face]->rasterize(glyph, size, static_cast<float>(subpixel_step) / kSubpixelSteps);
  }
  return masks_.emplace(key, std::move(m)).first->second;
}

namespace {

struct Item {
  std::size_t begin;
  std::size_t end;
  char32_t character;
  std::uint16_t face;
  std::uint32_t glyph;
  float pen;  // where the glyph stands in the unbroken paragraph
  float advance;
};

}  // namespace

ShapedText Fonts::layout(std::string_view text, float size, float line_height, float max_width) {
  ShapedText shaped;
  shaped.size = size;
  shaped.line_height = line_height;
  const FontMetrics m = metrics(size);
  // Centre the face's ascent-to-descent box in each line.
  const float baseline_in_line = (line_height - (m.ascent - m.descent)) / 2 + m.ascent;

  std::vector<Item> items;
  std::size_t paragraph_begin = 0;
  float widest = 0;
  while (true) {
    std::size_t paragraph_end = text.find('\n', paragraph_begin);
    if (paragraph_end == std::string_view::npos) paragraph_end = text.size();

    // Pen positions of the whole paragraph on one line, kerning included.
    items.clear();
    float pen = 0;
    for (std::size_t pos = paragraph_begin; pos < paragraph_end;) {
      const std::size_t begin = pos;
      char32_t c = next_codepoint(text, pos);
      // A carriage return produces no item, so CR LF ends a line just as LF does.
      if (c == U'\r') continue;
      if (c == U'\t') c = U' ';
      const Resolved g = resolve(c);
      // Kerning applies between neighbours of the same face, since glyph numbers of different
      // faces are unrelated.
      if (!items.empty() && items.back().face == g.face && !faces_.empty()) {
        pen += faces_[g.face]->kerning(items.back().glyph, g.glyph, size);
      }
      const float a = advance(g, size);
      items.push_back({begin, pos, c, g.face, g.glyph, pen, a});
      pen += a;
    }

    auto emit_line = [&](std::size_t first, std::size_t last_exclusive) {
      // Trailing spaces take no room.
      std::size_t last = last_exclusive;
      while (last > first && is_space(items[last - 1].character)) --last;
      // Pens count from the paragraph's start; subtracting the first item's pen moves the line to
      // x = 0.
      const float origin = first < items.size() ? items[first].pen : 0;
      const float width = last > first ? items[last - 1].pen + items[last - 1].advance - origin : 0;
      const float baseline = static_cast<float>(shaped.lines.size()) * line_height + baseline_in_line;
      for (std::size_t i = first; i < last; ++i) {
        if (is_space(items[i].character)) continue;
        shaped.glyphs.push_back({items[i].face, items[i].glyph, items[i].pen - origin, baseline,
                                 static_cast<std::uint32_t>(shaped.lines.size())});
      }
      const std::size_t byte_begin = first < items.size() ? items[first].begin : paragraph_end;
      // The byte range runs to last_exclusive, so spaces ending a paragraph belong to the line
      // although they add no width. Spaces at a wrap lie between two lines' ranges.
      const std::size_t byte_end = last_exclusive > first ? items[last_exclusive - 1].end : byte_begin;
      shaped.lines.push_back({byte_begin, byte_end, width});
      widest = std::max(widest, width);
    };

    std::size_t start = 0;
    // An empty paragraph still takes a line, so "a\n" gives two lines.
    if (items.empty()) emit_line(0, 0);
    // Takes as many words as fit, one line per pass. With "ab cd", 10 pixels per character and a
    // limit of 35, c would reach 40, so the line stops at item 2 and the next starts at item 3,
    // skipping the space.
    while (start < items.size()) {
      std::size_t word_end = 0;      // end of the last word that may close the line
      std::size_t after_spaces = 0;  // first item after the spaces following it
      bool have_break = false;
      std::size_t stop = items.size();
      std::size_t next = items.size();
      for (std::size_t i = start; i < items.size(); ++i) {
        if (is_space(items[i].character)) {
          // Spaces that open a line do not count as a break, as no word stands before them.
          if (i > start && !is_space(items[i - 1].character)) {
            have_break = true;
            word_end = i;
          }
          continue;
        }
        if (have_break && word_end < i && is_space(items[i - 1].character)) after_spaces = i;
        const float width = items[i].pen + items[i].advance - items[start].pen;
        // The first item is accepted even when it is too wide. Without i > start, a very narrow
        // limit would never advance.
        if (width > max_width && i > start) {
          if (have_break) {
            stop = word_end;
            next = after_spaces > word_end ? after_spaces : i;
          } else {
            stop = i;  // a word longer than the line breaks inside
            next = i;
          }
          break;
        }
      }
      emit_line(start, stop);
      start = next;
    }

    // This test comes after the paragraph is emitted, so empty text also gets its one line.
    if (paragraph_end >= text.size()) break;
    paragraph_begin = paragraph_end + 1;
  }

  shaped.bounds = {widest, static_cast<float>(shaped.lines.size()) * line_height};
  return shaped;
}

std::shared_ptr<const ShapedText> Fonts::shape(std::string_view text, float size, float line_height, float max_width) {
  std::string key;
  key.resize(3 * sizeof(float));
  const float params[3] = {size, line_height, max_width};
  // The three floats fill a fixed 12 bytes ahead of the text, so parameters and text cannot run
  // into each other. They match by exact bits.
  std::memcpy(key.data(), params, sizeof params);
  key.append(text);
  if (auto it = shaped_.find(key); it != shaped_.end()) return it->second;
  // Clearing drops just the cache's share; callers holding a result keep it alive.
  if (shaped_.size() >= kMaxShaped) shaped_.clear();
  auto shaped = std::make_shared<const ShapedText>(layout(text, size, line_height, max_width));
  shaped_.emplace(std::move(key), shaped);
  return shaped;
}

// Takes the same kerning and advances as layout but never wraps. With advances of 10 and a kerning
// of -1, "AV" gives offsets 0, 1, 2 and x 0, 9, 19. Both vectors hold one entry more than there
// are characters, so empty text gives a single boundary at 0.
Fonts::Boundaries Fonts::boundaries(std::string_view text, float size) {
  Boundaries b;
  float pen = 0;
  std::optional<Resolved> previous;
  for (std::size_t pos = 0; pos < text.size();) {
    b.offsets.push_back(pos);
    const char32_t c = next_codepoint(text, pos);
    const Resolved g = resolve(c == U'\t' ? U' ' : c);
    if (previous && previous->face == g.face && !faces_.empty()) {
      pen += faces_[g.face]->kerning(previous->glyph, g.glyph, size);
    }
    b.x.push_back(pen);
    pen += advance(g, size);
    previous = g;
  }
  b.offsets.push_back(text.size());
  b.x.push_back(pen);
  return b;
}

}  // namespace tessaron::ui

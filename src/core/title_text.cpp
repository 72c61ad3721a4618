#include "core/title_text.h"

#include "core/utf8.h"

namespace tessaron::text {
namespace {

// Non-ASCII code points that are neither letters nor digits: punctuation,
// symbols, arrows, shapes, dingbats, emoji, spaces and joiners. Everything
// else outside ASCII (the scripts of the world) counts as a letter or digit.
bool is_non_ascii_symbol(char32_t c) {
  if (c >= 0x80 && c <= 0xBF) {
    // Latin-1's feminine and masculine ordinals, micro sign, superscripts and fractions are letters and digits.
    return !(c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA || (c >= 0xBC && c <= 0xBE));
  }
  if (c == 0xD7 || c == 0xF7) return true;
  if (c >= 0x2000 && c <= 0x206F) return true;  // general punctuation, spaces, joiners
  if (c >= 0x20A0 && c <= 0x20FF) return true;  // currency, combining marks for symbols
  if (c >= 0x2190 && c <= 0x2BFF) return true;  // arrows, maths, technical, boxes, shapes, dingbats
  if (c >= 0x2E00 && c <= 0x2E7F) return true;  // supplemental punctuation
  if (c >= 0x3000 && c <= 0x3004) return true;  // ideographic space and punctuation
  if (c >= 0x3008 && c <= 0x3020) return true;
  if (c >= 0xE000 && c <= 0xF8FF) return true;  // private use
  if (c >= 0xFE00 && c <= 0xFE0F) return true;  // variation selectors
  if (c >= 0xFE30 && c <= 0xFE6F) return true;  // compatibility and small forms
  if (c == 0xFEFF) return true;
  if (c >= 0xFF01 && c <= 0xFF0F) return true;  // full-width punctuation
  if (c >= 0xFF1A && c <= 0xFF20) return true;
  if (c >= 0xFF3B && c <= 0xFF40) return true;
  if (c >= 0xFF5B && c <= 0xFF65) return true;
  if (c >= 0xFFF0 && c <= 0xFFFF) return true;    // specials
  if (c >= 0x1F000 && c <= 0x1FBFF) return true;  // tiles, cards, emoji, pictographs
  if (c >= 0xE0000 && c <= 0xE007F) return true;  // tags
  return false;
}

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string clean_title(std::string_view title) {
  std::string kept;
  kept.reserve(title.size());
  for (std::size_t i = 0; i < title.size();) {
    const Utf8Step step = decode_utf8(title, i);
    if (step.code < 0x80 && step.valid) {
      // A control character (a tab, a line break, an escape) is no glyph, and a
      // line break would make the row taller: it reads as a space.
      const bool control = step.code < 0x20 || step.code == 0x7F;
      kept.push_back(control ? ' ' : title[i]);
    } else if (step.valid && !is_non_ascii_symbol(step.code)) {
      kept.append(title.substr(i, step.length));
    }  // bytes that are not UTF-8 go too
    i += step.length;
  }
  std::size_t begin = 0;
  std::size_t end = kept.size();
  while (begin < end && is_ascii_space(kept[begin])) ++begin;
  while (end > begin && is_ascii_space(kept[end - 1])) --end;
  if (begin == end) return "(untitled)";
  return kept.substr(begin, end - begin);
}

std::string truncate_chars(std::string_view text, std::size_t limit, std::size_t keep) {
  std::size_t count = 0;
  std::size_t keep_bytes = 0;
  for (std::size_t i = 0; i < text.size(); i += decode_utf8(text, i).length) {
    if (count == keep) keep_bytes = i;
    ++count;
  }
  if (count <= limit) return std::string(text);
  if (keep >= count) return std::string(text) + "...";
  return std::string(text.substr(0, keep_bytes)) + "...";
}

}  // namespace tessaron::text

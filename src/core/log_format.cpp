/*
 * Escapes text for diagnostic lines by decoding it one UTF-8 sequence at a time; lists and
 * optional ids are built on the same quoting, so a line feed inside an item cannot split a log
 * line.
 */
#include "core/log_format.h"

#include "core/utf8.h"

namespace tessaron::text {

std::string debug_quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    const auto d = decode_utf8(text, i);
    const auto raw = text.substr(i, d.length);
    i += d.length;
    // Bytes that do not decode are shown in hex, so 0xFF becomes \xff.
    if (!d.valid) {
      const auto byte = static_cast<unsigned char>(raw[0]);
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
      continue;
    }
    switch (d.code) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\0': out += "\\0"; continue;
      default: break;
    }
    if (d.code < 0x20 || (d.code >= 0x7F && d.code <= 0x9F)) {
      out += "\\u{";
      if (d.code >= 0x10) out += kHex[d.code >> 4];
      out += kHex[d.code & 0xF];
      out += '}';
      continue;
    }
    // Other characters, accented letters included, keep their original bytes.
    out += raw;
  }
  out += '"';
  return out;
}

std::string quoted_list(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += debug_quoted(items[i]);
  }
  return out + "]";
}

std::string optional_short_id(const std::optional<GroupId>& id) {
  return id ? "Some(" + debug_quoted(id->short_text()) + ")" : "None";
}

}  // namespace tessaron::text

/*
 * Escapes text byte by byte in one pass, with the rules deciding only the treatment of DEL and the
 * case of hex digits.
 */
#include "config/quoted_string.h"

namespace tessaron {

std::string quoted_string(std::string_view text, QuotingRules rules) {
  const char* hex = rules.upper_case_hex ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char c : text) {
    // Plain char may be signed; without the cast, bytes of non-ASCII characters could be negative
    // and pass the test for control characters below.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (byte < 0x20 || (byte == 0x7F && rules.escape_delete)) {
          out += "\\u00";
          // The high half of the byte comes first: 0x1F gives digits 1 and F.
          out += hex[byte >> 4];
          out += hex[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace tessaron

/*
 * Appends text and numbers to a caller's fixed buffer. Numbers are built in local arrays on the
 * stack and, like all else, go through text(), the one place that checks the room left.
 */
#include "crash/bounded_text.h"

#include <algorithm>
#include <array>

namespace tessaron::crash {

BoundedText& BoundedText::text(std::string_view part) {
  const std::size_t room = buffer_.size() - size_;
  const std::size_t taken = std::min(room, part.size());
  if (taken > 0) std::copy_n(part.data(), taken, buffer_.data() + size_);
  size_ += taken;
  // A cut leaves the buffer full, so later pieces add nothing until clear().
  if (taken < part.size()) cut_ = true;
  return *this;
}

BoundedText& BoundedText::hex(std::uint64_t value, int digits) { return text("0x").number(value, 16, digits); }

BoundedText& BoundedText::decimal(std::uint64_t value, int digits) { return number(value, 10, digits); }

BoundedText& BoundedText::number(std::uint64_t value, unsigned base, int digits) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  // 64 binary digits at most; fewer in any base we use.
  std::array<char, 64> reversed{};
  std::size_t count = 0;
  // Lowest digit first, and at least one pass, so that zero yields "0". For 5 with two digits,
  // "50" is reversed into "05".
  do {
    reversed[count++] = kDigits[value % base];
    value /= base;
  } while (value != 0 && count < reversed.size());
  while (count < static_cast<std::size_t>(std::clamp(digits, 1, 64))) reversed[count++] = '0';
  std::array<char, 64> ordered{};
  std::reverse_copy(reversed.begin(), reversed.begin() + static_cast<std::ptrdiff_t>(count), ordered.begin());
  return text(std::string_view(ordered.data(), count));
}

}  // namespace tessaron::crash

#pragma once
// Text written into a buffer set aside beforehand. A crash report is written
// while the heap may be broken or locked by the thread that crashed, so
// nothing here allocates: what does not fit is cut off, and says so.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tessaron::crash {

class BoundedText {
 public:
  // Writes into `buffer`, which must outlive the text.
  explicit BoundedText(std::span<char> buffer) : buffer_(buffer) {}

  BoundedText& text(std::string_view part);
  BoundedText& character(char c) { return text(std::string_view(&c, 1)); }
  // "0x" and the value in lower-case hexadecimal, padded with zeros to `digits`.
  BoundedText& hex(std::uint64_t value, int digits = 1);
  // The value in decimal, padded with zeros to `digits`.
  BoundedText& decimal(std::uint64_t value, int digits = 1);

  std::string_view view() const { return {buffer_.data(), size_}; }
  // Whether something did not fit.
  bool cut() const { return cut_; }
  void clear() {
    size_ = 0;
    cut_ = false;
  }

 private:
  // The digits of `value` in `base`, at least `digits` of them.
  BoundedText& number(std::uint64_t value, unsigned base, int digits);

  std::span<char> buffer_;
  std::size_t size_ = 0;
  bool cut_ = false;
};

}  // namespace tessaron::crash

// PNG files read into pictures, and the checks that refuse what would make
// the decoder reserve more than the file holds.
#include "ui/png_decode.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaron::ui {
namespace {

std::string png_bytes(int width, int height) {
  const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 200);
  std::string bytes;
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (stbi_write_png_to_func(append, &bytes, width, height, 4, rgba.data(), width * 4) == 0) {
    throw std::runtime_error("stb could not write the test picture");
  }
  return bytes;
}

// A header's size is believed only up to kMaxPictureSide: beyond it the decoder
// would allocate what the header claims before it finds the data short.
TEST(DecodePng, ReadsPicturesUpToTheLargestSideAndRefusesLarger) {
  constexpr int kSide = static_cast<int>(kMaxPictureSide);
  struct Case {
    const char* name;
    int width;
    int height;
    bool decodes;
  };
  for (const Case& c :
       {Case{"the widest", kSide, 1, true}, Case{"the tallest", 1, kSide, true},
        Case{"one column too wide", kSide + 1, 1, false}, Case{"one row too tall", 1, kSide + 1, false}}) {
    SCOPED_TRACE(c.name);
    const auto picture = decode_png(png_bytes(c.width, c.height));
    ASSERT_EQ(picture.has_value(), c.decodes);
    if (picture) {
      EXPECT_EQ(picture->pixels().size(), static_cast<std::size_t>(c.width) * c.height * 4);
    }
  }

  // A real 1 x 1 picture whose header claims 60000 x 60000: refused without reading on.
  std::string claimed = png_bytes(1, 1);
  for (const std::size_t at : {std::size_t{16}, std::size_t{20}}) {
    claimed.replace(at, 4, std::string("\x00\x00\xea\x60", 4));
  }
  EXPECT_FALSE(decode_png(claimed).has_value());
}

// A chunk that claims more bytes than the file has is refused before the
// decoder reserves them; bytes after the end marker are no chunk.
TEST(DecodePng, RefusesAChunkLongerThanTheFile) {
  const std::string picture = png_bytes(2, 2);
  ASSERT_TRUE(decode_png(picture + "trailing bytes after the end").has_value());
  // Cut to one byte, to the signature, inside the header, and inside the data chunk's checksum.
  for (const std::size_t cut : {std::size_t{1}, std::size_t{8}, std::size_t{20}, picture.find("IEND") - 5}) {
    EXPECT_FALSE(decode_png(picture.substr(0, cut)).has_value()) << "cut to " << cut << " bytes";
  }
  const std::size_t data = picture.find("IDAT");
  ASSERT_NE(data, std::string::npos);
  std::string gigabyte = picture;
  gigabyte.replace(data - 4, 4, std::string("\x40\x00\x00\x00", 4));
  EXPECT_FALSE(decode_png(gigabyte).has_value());
}

// An empty data chunk before the first real one is legal and adds nothing; the
// decoder copied its zero bytes into a buffer it had not allocated (found by fuzzing).
TEST(DecodePng, AnEmptyDataChunkFirstChangesNothing) {
  const std::string picture = png_bytes(2, 2);
  const std::size_t data = picture.find("IDAT");
  ASSERT_NE(data, std::string::npos);
  std::string with_empty = picture;
  with_empty.insert(data - 4, std::string("\x00\x00\x00\x00IDAT\x35\xaf\x06\x1e", 12));
  const auto plain = decode_png(picture);
  const auto padded = decode_png(with_empty);
  ASSERT_TRUE(plain.has_value());
  ASSERT_TRUE(padded.has_value());
  EXPECT_TRUE(std::ranges::equal(padded->pixels(), plain->pixels()));
}

}  // namespace
}  // namespace tessaron::ui

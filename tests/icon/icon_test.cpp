// The committed picture files are what the renderer makes, and icon.ico is
// laid out the way Windows reads it.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "icon/icon_art.h"
#include "icon/icon_files.h"

namespace tessaron::icon {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty result instead of an error, so the tests check the
// size or the contents before relying on them.
Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Both readers take the low byte first: bytes 00 01 read as 256. They go through at(), so an
// offset past the end throws and fails the test instead of reading stray memory.
std::uint32_t u16(const Bytes& b, std::size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
std::uint32_t u32(const Bytes& b, std::size_t at) { return u16(b, at) | (u16(b, at + 2) << 16); }

// One directory record after decoding: a stored side of 0 has already become 256, and the offset
// counts from the start of the file.
struct DirEntry {
  int width = 0;
  int height = 0;
  std::uint32_t bits = 0;
  std::uint32_t size = 0;
  std::uint32_t offset = 0;
};

// The image count sits at byte 4 and the 16-byte records start at byte 6, so record 2 starts at 6
// + 32 = 38.
std::vector<DirEntry> directory_of(const Bytes& ico) {
  std::vector<DirEntry> entries;
  for (std::uint32_t i = 0; i < u16(ico, 4); ++i) {
    const std::size_t at = 6 + 16 * i;
    // A side takes one byte in the file, which cannot hold 256; the format stores 0 for it.
    entries.push_back({ico.at(at) == 0 ? 256 : ico.at(at), ico.at(at + 1) == 0 ? 256 : ico.at(at + 1), u16(ico, at + 6),
                       u32(ico, at + 8), u32(ico, at + 12)});
  }
  return entries;
}

TEST(IconAssets, CommittedFilesAreWhatTheRendererMakes) {
  // Regenerate with: build/linux/tools/icon/tessaron-icon assets
  const fs::path fresh = fs::temp_directory_path() / "tessaron-icon-assets-test";
  // Files left by an earlier run would otherwise pass for fresh output.
  fs::remove_all(fresh);
  fs::create_directories(fresh);
  ASSERT_TRUE(write_icon_assets(fresh).ok());
  for (const char* name : {"icon.ico", "icon.png", "tessaron_logo.png"}) {
    SCOPED_TRACE(name);
    const Bytes committed = read_file(fs::path(TESSARON_ASSETS_DIR) / name);
    // Two files that are both missing would read as empty and compare equal.
    ASSERT_FALSE(committed.empty());
    // Comparing inside EXPECT_TRUE keeps a failure to this message, with no dump of picture bytes.
    EXPECT_TRUE(read_file(fresh / name) == committed) << "assets/" << name << " differs from tessaron-icon's output";
  }
  fs::remove_all(fresh);
}

TEST(IconAssets, IcoDirectoryListsTheFiveSizesInsideTheFile) {
  const Bytes ico = read_file(fs::path(TESSARON_ASSETS_DIR) / "icon.ico");
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(u16(ico, 0), 0u);
  // Type 1 marks an icon; a cursor file has 2 here.
  EXPECT_EQ(u16(ico, 2), 1u);
  const auto entries = directory_of(ico);
  // The loop below indexes sizes by entry, so any other count has to stop the test here.
  ASSERT_EQ(entries.size(), 5u);
  const int sizes[] = {16, 24, 32, 48, 256};
  // The first image starts right after the header and the five records, at 6 + 80 = 86.
  std::uint32_t expected_offset = 6 + 16 * 5;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(sizes[i]);
    EXPECT_EQ(entries[i].width, sizes[i]);
    EXPECT_EQ(entries[i].height, sizes[i]);
    EXPECT_EQ(entries[i].bits, 32u);
    // Images follow each other without gaps and the last one ends the file.
    EXPECT_EQ(entries[i].offset, expected_offset);
    expected_offset += entries[i].size;
  }
  EXPECT_EQ(expected_offset, ico.size());
}

TEST(IconAssets, DibEntriesHoldTheMarkBottomUpWithAMatchingMask) {
  const Bytes ico = read_file(fs::path(TESSARON_ASSETS_DIR) / "icon.ico");
  for (const auto& entry : directory_of(ico)) {
    // The 256 entry is a PNG with no bitmap header; LargestEntryIsAPngOfTheMark checks it.
    if (entry.width == 256) continue;
    SCOPED_TRACE(entry.width);
    const std::size_t at = entry.offset;
    const int n = entry.width;
    // The pixel position below is computed as 40 bytes past the header's start, so another header
    // size must end the test.
    ASSERT_EQ(u32(ico, at), 40u);
    EXPECT_EQ(u32(ico, at + 4), static_cast<std::uint32_t>(n));
    EXPECT_EQ(u32(ico, at + 8), static_cast<std::uint32_t>(2 * n));  // colour rows and mask rows
    EXPECT_EQ(u16(ico, at + 14), 32u);
    // The mask has one bit per pixel and its rows are padded to four bytes: 16 pixels take 4
    // bytes, 48 take 8.
    const std::size_t mask_stride = ((n + 31) / 32) * 4;
    // This keeps the unchecked indexing below within the entry's stated size. For n = 16 it is 40
    // + 1024 + 64 = 1128 bytes.
    ASSERT_EQ(entry.size, 40 + n * n * 4 + mask_stride * n);

    const ui::Canvas mark = draw_mark(n);
    const std::size_t pixels = at + 40;
    const std::size_t mask = pixels + static_cast<std::size_t>(n) * n * 4;
    int mismatches = 0;
    for (int y = 0; y < n; ++y) {
      // Rows are stored from the bottom up, so picture row 0 is the last row in the file, for the
      // colours and the mask alike.
      const int file_row = n - 1 - y;
      for (int x = 0; x < n; ++x) {
        const ui::Rgba8 want = mark.rgba(x, y);
        const std::size_t p = pixels + (static_cast<std::size_t>(file_row) * n + x) * 4;
        // The file stores blue, green, red, alpha, so red and blue change places here.
        const ui::Rgba8 got{ico[p + 2], ico[p + 1], ico[p], ico[p + 3]};
        // The leftmost pixel is the highest bit of its byte: x = 9 is bit 0x40 of byte 1.
        const bool masked = (ico[mask + file_row * mask_stride + x / 8] & (0x80 >> (x % 8))) != 0;
        // A set mask bit means transparent, so alpha 127 must be masked and 128 must not. Counting
        // the mismatches gives one failure per size instead of one per pixel.
        if (!(got == want) || masked != (want.a < 128)) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(IconAssets, LargestEntryIsAPngOfTheMark) {
  const Bytes ico = read_file(fs::path(TESSARON_ASSETS_DIR) / "icon.ico");
  const auto entries = directory_of(ico);
  ASSERT_FALSE(entries.empty());
  // The entries run from small to large, so the 256 picture is the last.
  const DirEntry& big = entries.back();
  ASSERT_EQ(big.width, 256);
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever channels the PNG holds, to match the layout of to_rgba.
  stbi_uc* rgba = stbi_load_from_memory(ico.data() + big.offset, static_cast<int>(big.size), &w, &h, &channels, 4);
  ASSERT_NE(rgba, nullptr);
  const auto expected = ui::to_rgba(draw_mark(256));
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 256);
  EXPECT_EQ(std::memcmp(rgba, expected.data(), expected.size()), 0);
  stbi_image_free(rgba);
}

TEST(IconArt, TileIsOpaqueInsideAndClearAtTheCorners) {
  for (const int size : {16, 24, 32, 48, 64, 96, 256}) {
    SCOPED_TRACE(size);
    const ui::Canvas mark = draw_mark(size);
    ASSERT_EQ(mark.width(), size);
    ASSERT_EQ(mark.height(), size);
    for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
      EXPECT_EQ(mark.rgba(x, y).a, 0) << x << "," << y;
    }
    // Points an eighth of the way in on the two centre lines, (8, 2) and (2, 8) for size 16, lie
    // near the edge but away from the corners.
    EXPECT_EQ(mark.rgba(size / 2, size / 8).a, 255);
    EXPECT_EQ(mark.rgba(size / 8, size / 2).a, 255);
  }
}

TEST(IconArt, FrontCardIsTheAccentBlue) {
  // Low on the front card, below its title bar and clear of the cards behind it.
  const ui::Canvas mark = draw_mark(256);
  const ui::Rgba8 accent{0x4A, 0x9E, 0xFF, 255};
  EXPECT_EQ(mark.rgba(190, 190), accent);
  // The card furthest back shows at its top left, darker than the accent.
  const ui::Rgba8 back = mark.rgba(50, 55);
  // An opaque pixel rules out a sample that missed the card; more blue than red shows that it is a
  // darker shade and not plain grey.
  EXPECT_EQ(back.a, 255);
  EXPECT_LT(back.b, accent.b);
  EXPECT_GT(back.b, back.r);
}

}  // namespace
}  // namespace tessaron::icon

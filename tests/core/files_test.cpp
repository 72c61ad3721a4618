/*
 * Checks atomic file writing, reading that insists on UTF-8, and an image's shared pixel buffer.
 * The file tests get a directory that the fixture creates before the test and removes after it;
 * the UTF-8 and image tests touch no files.
 */
#include "core/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/rgba_image.h"

namespace tessaron {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps tests of one run apart. Without shuffling the seed is 0, so separate
    // runs arrive at the same path.
    dir_ = std::filesystem::temp_directory_path() /
           ("tessaron-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run killed before TearDown leaves its directory behind, and an old file would upset the
    // entry count below.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(FilesTest, AtomicWriteReplacesContentAndLeavesNoTemporaryFile) {
  const auto file = dir_ / "config.toml";
  // The first content is the longer one, so writing over it in place without truncating would
  // leave its tail after "new\n".
  ASSERT_TRUE(write_file_atomically(file, "old content that is longer\n").ok());
  ASSERT_TRUE(write_file_atomically(file, "new\n").ok());
  EXPECT_EQ(read_utf8_file(file), "new\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(FilesTest, AtomicWriteIntoAMissingDirectoryReportsAnError) {
  const auto result = write_file_atomically(dir_ / "missing" / "groups.json", "[]");
  ASSERT_FALSE(result.ok());
  EXPECT_FALSE(result.error().empty());
}

TEST_F(FilesTest, MissingOrNonUtf8FilesAreUnreadable) {
  EXPECT_FALSE(read_utf8_file(dir_ / "absent").has_value());
  const auto file = dir_ / "utf16.toml";
  // The explicit length keeps the embedded zero bytes. The temporary stream closes at the end of
  // the statement, so the bytes are on disk before the read.
  std::ofstream(file, std::ios::binary) << std::string("\xFF\xFEs\0h\0", 6);
  EXPECT_FALSE(read_utf8_file(file).has_value());
}

TEST(Utf8, AcceptsValidAndRejectsMalformedSequences) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ascii", true},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {"\xC3", false},              // truncated
      {"\xC0\xAF", false},          // overlong slash
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\x80", false},              // stray continuation
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.text;
}

TEST(RgbaImage, CopiesShareOnePixelBuffer) {
  RgbaImage image(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
  const RgbaImage copy = image;
  EXPECT_TRUE(copy.shares_pixels_with(image));
  // Four bytes make a pixel, so index 4 opens the second one. A 2 by 2 image needs 16 bytes, and
  // three give an empty image.
  EXPECT_EQ(copy.pixels()[4], 5);
  EXPECT_EQ(copy, RgbaImage(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(RgbaImage(2, 2, {1, 2, 3}).empty());  // wrong size
}

}  // namespace
}  // namespace tessaron

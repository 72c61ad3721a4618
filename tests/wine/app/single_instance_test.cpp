// One running copy per program folder, with real kernel objects.
#include "app/win32/single_instance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <string>

namespace tessaron::win32 {
namespace {

namespace fs = std::filesystem;

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto unique = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
    root_ = fs::temp_directory_path() / (L"tessaron-instance-" + unique);
    fs::create_directories(root_ / L"First");
    fs::create_directories(root_ / L"Second");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  static fs::path upper_cased(const fs::path& path) {
    std::wstring text = path.native();
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
    return text;
  }

  fs::path root_;
};

TEST_F(SingleInstanceTest, ASecondStartFromTheSameFolderIsRefusedAndAsksForTheShelf) {
  const auto first = acquire_single_instance(root_ / L"First");
  ASSERT_TRUE(first.has_value());
  const auto show_requested = first->show_requests();
  EXPECT_FALSE(show_requested());

  // The same folder, spelt in upper case and with a trailing separator.
  EXPECT_FALSE(acquire_single_instance(upper_cased(root_ / L"First") / L"").has_value());
  EXPECT_TRUE(show_requested());
  // One request, one show: the event has reset itself.
  EXPECT_FALSE(show_requested());

  EXPECT_FALSE(acquire_single_instance(root_ / L"First").has_value());
  EXPECT_FALSE(acquire_single_instance(root_ / L"First").has_value());
  // Requests that arrive between two polls are one show.
  EXPECT_TRUE(show_requested());
  EXPECT_FALSE(show_requested());
}

TEST_F(SingleInstanceTest, CopiesInOtherFoldersRunSideBySide) {
  const auto first = acquire_single_instance(root_ / L"First");
  ASSERT_TRUE(first.has_value());
  const auto second = acquire_single_instance(root_ / L"Second");
  ASSERT_TRUE(second.has_value());
  EXPECT_FALSE(first->show_requests()());
  EXPECT_FALSE(second->show_requests()());
  // A sub-folder is another folder.
  EXPECT_TRUE(acquire_single_instance(root_ / L"First" / L"Nested").has_value());
  EXPECT_FALSE(first->show_requests()());
}

TEST_F(SingleInstanceTest, TheFolderIsFreeAgainOnceTheOwnerIsGone) {
  {
    const auto first = acquire_single_instance(root_ / L"First");
    ASSERT_TRUE(first.has_value());
  }
  const auto again = acquire_single_instance(root_ / L"First");
  ASSERT_TRUE(again.has_value());
  EXPECT_FALSE(again->show_requests()());
}

}  // namespace
}  // namespace tessaron::win32

/*
 * Checks how a program's icon is found by name, turned from BGRA into RGBA and remembered. A
 * lookup uses the given path if there is one; otherwise it tries the file of that name in the
 * system directory and then the path of a running process. The outcome, an icon or a failure, is
 * kept under the exact name and answers later lookups. The fake desktop supplies files and
 * processes and counts the queries, scans and extractions, which shows which steps ran.
 */
#include <gtest/gtest.h>

#include "desktop/icon_cache.h"
#include "platform/fake/desktop_fake.h"

namespace tessaron {
namespace {

// The two icons differ in width, 2 against 4, so a test can tell from the width alone which file
// was used.
const BgraBitmap kBlue = solid_bgra(2, 2, 200, 0, 0);
const BgraBitmap kGreen = solid_bgra(4, 4, 0, 200, 0);

class IconLookup : public ::testing::Test {
 protected:
  // Must stay above the cache: members are initialised in this order, and the cache is built from
  // the desktop.
  FakeDesktop desktop;
  IconCache cache{desktop, desktop};
};

TEST(IconExtraction, SwapsBlueAndRedAndKeepsAlpha) {
  FakeDesktop desktop;
  desktop.add_file("C:\\app.exe", BgraBitmap{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}});
  const auto icon = extract_icon(desktop, "C:\\app.exe");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 2u);
  EXPECT_EQ(icon->height(), 1u);
  EXPECT_EQ(std::vector<std::uint8_t>(icon->pixels().begin(), icon->pixels().end()),
            (std::vector<std::uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
  EXPECT_EQ(extract_icon(desktop, "C:\\none.exe"), std::nullopt);
}

TEST(IconExtraction, ABufferThatDoesNotMatchItsSizeGivesNothing) {
  // A 2 x 2 bitmap needs 16 bytes and has 4. The 0 x 0 bitmap below does match its empty buffer
  // and is refused all the same.
  EXPECT_EQ(rgba_from_bgra(BgraBitmap{2, 2, {1, 2, 3, 4}}), std::nullopt);
  EXPECT_EQ(rgba_from_bgra(BgraBitmap{0, 0, {}}), std::nullopt);
}

TEST_F(IconLookup, AGivenPathIsTheOnlySourceAndTheResultIsKept) {
  desktop.add_file("D:\\Apps\\editor.exe", kBlue);
  desktop.add_file("C:\\Windows\\System32\\editor.exe", kGreen);
  EXPECT_FALSE(cache.contains("editor.exe"));
  const auto icon = cache.lookup("editor.exe", "D:\\Apps\\editor.exe");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 2u);
  EXPECT_TRUE(cache.contains("editor.exe"));
  // Without the kept entry this would find the green file in System32, 4 pixels wide.
  const auto again = cache.lookup("editor.exe", std::nullopt);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->shares_pixels_with(*icon));
  EXPECT_EQ(desktop.icon_extractions(), 1u);
  EXPECT_EQ(desktop.file_queries(), 0u);
}

TEST_F(IconLookup, AFailedExtractionIsRememberedForTheRun) {
  EXPECT_EQ(cache.lookup("app.exe", "D:\\app.exe"), std::nullopt);
  desktop.add_file("D:\\app.exe", kBlue);  // readable now, but too late
  EXPECT_EQ(cache.lookup("app.exe", "D:\\app.exe"), std::nullopt);
  EXPECT_TRUE(cache.contains("app.exe"));
  EXPECT_EQ(desktop.icon_extractions(), 1u);
}

TEST_F(IconLookup, KeysAreCaseSensitive) {
  desktop.add_file("C:\\Windows\\System32\\notepad.exe", kBlue);
  EXPECT_TRUE(cache.lookup("notepad.exe", std::nullopt));
  // The other spelling reaches the same file but is a new key, so the icon is extracted a second
  // time.
  EXPECT_TRUE(cache.lookup("Notepad.exe", std::nullopt));
  EXPECT_EQ(desktop.icon_extractions(), 2u);
  EXPECT_FALSE(cache.contains("NOTEPAD.EXE"));
}

TEST_F(IconLookup, TheSystemDirectoryComesBeforeAnyProcessScan) {
  desktop.add_file("C:\\Windows\\System32\\cmd.exe", kBlue);
  desktop.add_process(7, "D:\\elsewhere\\cmd.exe");
  desktop.add_file("D:\\elsewhere\\cmd.exe", kGreen);
  const auto icon = cache.lookup("cmd.exe", std::nullopt);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 2u);
  EXPECT_EQ(desktop.process_scans(), 0u);
}

TEST_F(IconLookup, WithoutASystemFileTheFirstRunningProcessDecides) {
  desktop.add_process(3, "D:\\one\\tool.exe");  // no icon in this one
  desktop.add_process(4, "D:\\two\\TOOL.EXE");
  desktop.add_file("D:\\two\\TOOL.EXE", kGreen);
  // The scan settles on process 3, whose extraction fails; process 4 is not tried, although its
  // file has an icon.
  EXPECT_EQ(cache.lookup("tool.exe", std::nullopt), std::nullopt);
  EXPECT_EQ(desktop.process_scans(), 1u);
  EXPECT_EQ(desktop.icon_extractions(), 1u);
}

TEST_F(IconLookup, ASystemFileWithoutAnIconFallsBackToTheProcessScan) {
  desktop.add_file("C:\\Windows\\System32\\svc.exe");
  desktop.add_process(3, "D:\\svc\\svc.exe");
  desktop.add_file("D:\\svc\\svc.exe", kGreen);
  const auto icon = cache.lookup("svc.exe", std::nullopt);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 4u);
}

TEST_F(IconLookup, NoSourceAtAllIsAFailureToo) {
  EXPECT_EQ(cache.lookup("ghost.exe", std::nullopt), std::nullopt);
  EXPECT_TRUE(cache.contains("ghost.exe"));
}

TEST_F(IconLookup, NamesThatAreNotBareFileNamesNeverReachIntoTheSystemDirectory) {
  // The directory itself, and anything a crafted name would climb to.
  desktop.add_file("C:\\Windows\\System32\\", kBlue);
  desktop.add_file("C:\\Windows\\System32\\..\\evil.exe", kBlue);
  desktop.add_file("C:\\Windows\\System32\\.", kBlue);
  // Each name would leave or name the directory if it were simply appended to it, so the lookup
  // must fail before a file is queried.
  for (const char* name : {"", "..\\evil.exe", "../evil.exe", ".", "C:\\evil.exe"}) {
    EXPECT_EQ(cache.lookup(name, std::nullopt), std::nullopt) << name;
  }
  EXPECT_EQ(desktop.file_queries(), 0u);
  EXPECT_EQ(desktop.icon_extractions(), 0u);
}

}  // namespace
}  // namespace tessaron

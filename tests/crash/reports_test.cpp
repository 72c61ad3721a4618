// The crash reports' names, and the five newest kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/temp_dir.h"
#include "crash/reports.h"

namespace tessaron::crash {
namespace {

// The month, day, hour, minute and second given as single digits come out padded to two, so 2026,
// 1, 8 becomes 20260108. The fixed width is what lets stems sort by time as plain text. The last
// value, 999999, leaves no trace in the name.
TEST(CrashReports, AReportIsNamedByTheLocalTimeOfTheCrash) {
  std::array<char, 64> buffer{};
  BoundedText text(buffer);
  append_report_stem(text, {2026, 1, 8, 7, 5, 3, 999999});
  EXPECT_EQ(text.view(), "crash-20260108-070503");
}

// The rejected names are near misses that each break one part of the pattern: the ending, a second
// ending, a letter among the digits, the separator, the capital. In "crash-2026121-1215000.txt"
// the digits still number fourteen but split seven and seven, so counting digits alone would not
// catch it.
TEST(CrashReports, OnlyAReportsTextAndDumpHaveAStem) {
  struct Case {
    std::string name;
    std::optional<std::string> stem;
  };
  const Case cases[] = {
      {"crash-20261218-121500.txt", "crash-20261218-121500"},
      {"crash-20261218-121500.dmp", "crash-20261218-121500"},
      {"crash-20261218-121500.log", std::nullopt},
      {"crash-20261218-121500.txt.bak", std::nullopt},
      {"crash-2026121-1215000.txt", std::nullopt},
      {"crash-2026121x-121500.txt", std::nullopt},
      {"crash-20261218_121500.txt", std::nullopt},
      {"Crash-20261218-121500.txt", std::nullopt},
      {"tessaron.log", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto stem = report_stem_of(c.name);
    EXPECT_EQ(stem ? std::optional<std::string>(*stem) : std::nullopt, c.stem) << c.name;
  }
}

// The limit counts crashes, not files: the names hold seven different stems, and a stem with one
// file counts as much as one with two. The five newest reach back to 20261101-080000, so
// 20260101-000000 and 20251231-235959 go. A limit of six spares the former, and a limit of seven
// spares both.
TEST(CrashReports, AllButTheFiveNewestAreRemovedTextAndDumpAlike) {
  const std::vector<std::string> names{
      "crash-20261218-121500.txt",
      "crash-20261218-121500.dmp",
      // Only a text: the dump failed, or a person removed it.
      "crash-20261101-080000.txt",
      "crash-20261218-090000.dmp",
      "crash-20261218-090000.txt",
      "crash-20251231-235959.txt",
      "crash-20251231-235959.dmp",
      // Only a dump.
      "crash-20260101-000000.dmp",
      "crash-20261217-120000.txt",
      "crash-20261217-120000.dmp",
      "crash-20261201-120000.txt",
      "tessaron.log",
      "groups.json",
      "crash-notes.txt",
  };
  // The result is in name order, not input order: the .txt of 20251231-235959 is listed before its
  // .dmp above, yet the .dmp comes first here.
  EXPECT_EQ(reports_to_remove(names),
            (std::vector<std::string>{"crash-20251231-235959.dmp", "crash-20251231-235959.txt",
                                      "crash-20260101-000000.dmp"}));
  EXPECT_EQ(reports_to_remove(names, 6),
            (std::vector<std::string>{"crash-20251231-235959.dmp", "crash-20251231-235959.txt"}));
  EXPECT_TRUE(reports_to_remove(names, 7).empty());
  EXPECT_TRUE(reports_to_remove({"tessaron.log", "crash-20261218-121500.txt"}).empty());
}

class CrashReportFiles : public TempDirTest {};

TEST_F(CrashReportFiles, TheStartRemovesTheOldOnesAndNothingElse) {
  // Seven crashes of two files each, on days 10 to 16. The five newest are 12 to 16, so the four
  // files of days 10 and 11 must go.
  for (int day = 10; day <= 16; ++day) {
    const std::string stem = "crash-202612" + std::to_string(day) + "-101010";
    write(stem + ".txt", "report");
    write(stem + ".dmp", "MDMP");
  }
  write("tessaron.log", "log");
  write("crash-notes.txt", "a person's own file");

  EXPECT_EQ(prune_crash_reports(dir_),
            (std::vector<std::string>{"crash-20261210-101010.dmp", "crash-20261210-101010.txt",
                                      "crash-20261211-101010.dmp", "crash-20261211-101010.txt"}));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) left.push_back(entry.path().filename().string());
  // A directory is iterated in no specified order, so the names are sorted before they are
  // compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{
                      "crash-20261212-101010.dmp", "crash-20261212-101010.txt", "crash-20261213-101010.dmp",
                      "crash-20261213-101010.txt", "crash-20261214-101010.dmp", "crash-20261214-101010.txt",
                      "crash-20261215-101010.dmp", "crash-20261215-101010.txt", "crash-20261216-101010.dmp",
                      "crash-20261216-101010.txt", "crash-notes.txt", "tessaron.log"}));
  // Nothing more to remove at the next start.
  EXPECT_TRUE(prune_crash_reports(dir_).empty());
  // A folder that does not exist yields an empty list, not an exception.
  EXPECT_TRUE(prune_crash_reports(dir_ / "missing").empty());
}

}  // namespace
}  // namespace tessaron::crash

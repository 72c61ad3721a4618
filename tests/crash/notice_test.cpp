// How the next start learns of a crash: the line the handler ends the log
// with, in the log's own layout, and what the next start makes of the log's end.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "config/temp_dir.h"
#include "core/log.h"
#include "crash/notice.h"

namespace tessaron::crash {
namespace {

// Returns the handler's line, line feed included, as a string. The view points into the local
// buffer, so the text is copied before the function returns. The buffer's 256 bytes are ample for
// the short names used here.
std::string crash_line(const CalendarTime& utc, std::string_view report) {
  std::array<char, 256> buffer{};
  BoundedText text(buffer);
  append_crash_log_line(text, utc, report);
  return std::string(text.view());
}

// Turns a UTC calendar time into the microseconds since 1970 that the log's formatter takes, so
// one instant can be given to both writers.
std::int64_t unix_micros(const CalendarTime& t) {
  using namespace std::chrono;
  const sys_days day = year(t.year) / month(t.month) / t.day;
  // The sum has microsecond precision, so nothing is rounded: 09:05:07 with 123000 microseconds
  // ends in 123000.
  const auto time = day + hours(t.hour) + minutes(t.minute) + seconds(t.second) + microseconds(t.microsecond);
  return duration_cast<microseconds>(time.time_since_epoch()).count();
}

TEST(CrashNotice, TheHandlersLineIsLaidOutAsTheLogLaysOutItsOwn) {
  // Chosen for the padding: one-digit hours and seconds, a midnight of zeros, and the last
  // microsecond of a day.
  const CalendarTime instants[] = {
      {2026, 12, 18, 9, 5, 7, 123000},
      {2027, 1, 1, 0, 0, 0, 0},
      {2026, 6, 30, 23, 59, 59, 999999},
  };
  for (const auto& instant : instants) {
    // The expected text comes from the log's own formatter and not from a literal, so a change to
    // the log's layout fails here until the handler's line follows. The formatter adds no line
    // feed, the handler does.
    const std::string expected = log::format_line(unix_micros(instant), log::Level::Error, log::kCore,
                                                  "Crashed; the report is in crash-20261218-090507.txt") +
                                 "\n";
    EXPECT_EQ(crash_line(instant, "crash-20261218-090507.txt"), expected);
  }
}

TEST(CrashNotice, TheNextStartFindsTheReportTheLogsLastLinesName) {
  // The line's time is UTC, 08:05, while the report's name says 09:05. The notice must give 9 and
  // 5, so its time is taken from the name.
  const std::string crashed = crash_line({2026, 12, 18, 8, 5, 7, 0}, "crash-20261218-090507.txt");
  const std::string before = "2026-12-18T08:05:06.000000Z  INFO tessaron: Tessaron starting\n";
  const std::string after = "2026-12-18T08:05:08.000000Z  INFO tessaron::shelf: [query_bounds] #8\n";
  const CrashNotice notice{"crash-20261218-090507.txt", 9, 5};
  struct Case {
    std::string name;
    std::string log;
    std::optional<CrashNotice> expected;
  };
  // A line counts if it names a report in full, as crash-, date, time and .txt with nothing after
  // it. Its line end may be a line feed, a Windows one or missing.
  const Case cases[] = {
      {"the last line", before + crashed, notice},
      // Other threads may write a line or two before the process ends.
      {"followed by other threads' lines", before + crashed + after + after, notice},
      {"with Windows line ends", before + crashed.substr(0, crashed.size() - 1) + "\r\n", notice},
      {"without its line feed", before + crashed.substr(0, crashed.size() - 1), notice},
      {"no crash", before + after, std::nullopt},
      {"an empty log", "", std::nullopt},
      {"a dump named", before + crash_line({}, "crash-20261218-090507.dmp"), std::nullopt},
      {"a name that is no report's", before + crash_line({}, "crash-2026.txt"), std::nullopt},
      {"a name with more after it", before + crash_line({}, "crash-20261218-090507.txt.bak"), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(find_crash_notice(c.log), c.expected) << c.name;
}

TEST(CrashNotice, TheNoteSaysWhenAndWhere) {
  EXPECT_EQ(notice_text({"crash-20261218-090507.txt", 9, 5}),
            "Tessaron stopped unexpectedly at 09:05; a report is in crash-20261218-090507.txt");
  EXPECT_EQ(notice_text({"crash-20261218-235959.txt", 23, 59}),
            "Tessaron stopped unexpectedly at 23:59; a report is in crash-20261218-235959.txt");
}

TEST(CrashNotice, TheLastLinesOfALog) {
  struct Case {
    std::string text;
    std::size_t count;
    // Set when the text was cut out of a longer file, so that its beginning may be half a line.
    bool starts_mid_line;
    std::string expected;
  };
  // A line feed ends a line and opens no new one, so one line of "a\nb\nc\n" is "c\n", and an
  // unfinished last line counts as a line. Text that starts mid-line first loses everything up to
  // its first line feed; with no line feed, nothing is left.
  const Case cases[] = {
      {"a\nb\nc\n", 2, false, "b\nc\n"},
      {"a\nb\nc\n", 3, false, "a\nb\nc\n"},
      {"a\nb\nc\n", 50, false, "a\nb\nc\n"},
      {"a\nb\nc", 2, false, "b\nc"},
      {"a\nb\nc\n", 1, false, "c\n"},
      {"a\nb\nc\n", 0, false, ""},
      {"", 50, false, ""},
      {"\n\n", 1, false, "\n"},
      // The end of a longer file: its first line is part of one, never shown.
      {"tail of a\nb\nc\n", 50, true, "b\nc\n"},
      {"tail of a\nb\nc\n", 1, true, "c\n"},
      {"no line feed at all", 50, true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(last_lines(c.text, c.count, c.starts_mid_line), c.expected)
        << '"' << c.text << "\" " << c.count << (c.starts_mid_line ? " mid-line" : "");
  }
}

// Gives the tests on real files a suite name of their own on top of the shared fixture.
class CrashNoticeFile : public TempDirTest {};

TEST_F(CrashNoticeFile, IsReadFromTheEndOfTheLogFile) {
  const std::string line = "2026-12-18T08:05:06.000000Z  INFO tessaron::shelf: [query_bounds] #8 querying\n";
  // Over a megabyte of ordinary lines, so that the place of the crash line, near the end or at the
  // start, decides the result.
  std::string long_log;
  while (long_log.size() < 1024 * 1024) long_log += line;
  const std::string crashed = crash_line({2026, 12, 18, 8, 5, 7, 0}, "crash-20261218-090507.txt");

  write("tessaron.log", long_log + crashed + line);
  EXPECT_EQ(crash_notice_in(dir_ / "tessaron.log"), (CrashNotice{"crash-20261218-090507.txt", 9, 5}));

  // A crash line far from the end belongs to no crash that ended that run.
  write("tessaron.log", crashed + long_log);
  EXPECT_EQ(crash_notice_in(dir_ / "tessaron.log"), std::nullopt);

  // A log that does not exist reads as no crash, not as an error.
  EXPECT_EQ(crash_notice_in(dir_ / "missing.log"), std::nullopt);
}

}  // namespace
}  // namespace tessaron::crash

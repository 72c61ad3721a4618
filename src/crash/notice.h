#pragma once
// How the next start learns of a crash: the handler ends the log with a line
// naming the report, and the next start, which empties the log, finds that
// line first, so that only the start right after a crash tells of it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "crash/bounded_text.h"
#include "crash/report.h"

namespace tessaron::crash {

// The message of the log's last line after a crash, before the report's name.
inline constexpr std::string_view kCrashLogMessage = "Crashed; the report is in ";

// The handler's line, in the log's own layout, ending in a line feed:
// "2026-12-18T11:15:00.000000Z ERROR tessaron: Crashed; the report is in crash-20261218-121500.txt".
void append_crash_log_line(BoundedText& out, const CalendarTime& utc, std::string_view report_file);

// The last `count` lines of `text`, or all of it when it has fewer. When the
// text is the end of a longer file (`starts_mid_line`), its first line is
// part of one and is left out.
std::string_view last_lines(std::string_view text, std::size_t count, bool starts_mid_line = false);

struct CrashNotice {
  // "crash-20261218-121500.txt"
  std::string report;
  // The local time of the crash, from the report's name.
  int hour = 0;
  int minute = 0;

  friend bool operator==(const CrashNotice&, const CrashNotice&) = default;
};

// The crash the log's last lines tell of, or nothing when they tell of none.
std::optional<CrashNotice> find_crash_notice(std::string_view log_text);

// What the next start reads before it empties the log: the end of `log_file`.
std::optional<CrashNotice> crash_notice_in(const std::filesystem::path& log_file);

// "Tessaron stopped unexpectedly at 12:15; a report is in crash-20261218-121500.txt"
std::string notice_text(const CrashNotice& notice);

}  // namespace tessaron::crash

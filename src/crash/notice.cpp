#include "crash/notice.h"

#include <fmt/format.h>

#include "core/files.h"
#include "crash/reports.h"

namespace tessaron::crash {
namespace {

// A crash line is among the last lines of the log: the other threads go on
// writing while the dump is written, for seconds under Wine.
constexpr std::size_t kNoticeSearchBytes = 64 * 1024;

int two_digits(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

}  // namespace

void append_crash_log_line(BoundedText& out, const CalendarTime& utc, std::string_view report_file) {
  // As log::format_line lays out a line, without its allocations.
  out.decimal(utc.year, 4).character('-').decimal(utc.month, 2).character('-').decimal(utc.day, 2);
  out.character('T').decimal(utc.hour, 2).character(':').decimal(utc.minute, 2).character(':');
  out.decimal(utc.second, 2).character('.').decimal(utc.microsecond, 6);
  out.text("Z ERROR tessaron: ").text(kCrashLogMessage).text(report_file).character('\n');
}

std::string_view last_lines(std::string_view text, std::size_t count, bool starts_mid_line) {
  if (starts_mid_line) {
    const auto feed = text.find('\n');
    text = feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1);
  }
  if (count == 0) return {};
  // A final line feed ends the last line; it does not start another.
  std::size_t end = text.ends_with('\n') ? text.size() - 1 : text.size();
  for (std::size_t seen = 1;; ++seen) {
    const auto feed = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
    if (feed == std::string_view::npos) return text;
    if (seen == count) return text.substr(feed + 1);
    end = feed;
  }
}

std::optional<CrashNotice> find_crash_notice(std::string_view log_text) {
  const auto at = log_text.rfind(kCrashLogMessage);
  if (at == std::string_view::npos) return std::nullopt;
  auto name = log_text.substr(at + kCrashLogMessage.size());
  name = name.substr(0, name.find_first_of("\r\n"));
  const auto stem = report_stem_of(name);
  if (!stem || !name.ends_with(".txt")) return std::nullopt;
  // "crash-YYYYMMDD-HHMMSS": the hour and minute follow the date.
  return CrashNotice{std::string(name), two_digits(stem->substr(15, 2)), two_digits(stem->substr(17, 2))};
}

std::optional<CrashNotice> crash_notice_in(const std::filesystem::path& log_file) {
  const auto tail = read_file_tail(log_file, kNoticeSearchBytes);
  if (!tail) return std::nullopt;
  return find_crash_notice(*tail);
}

std::string notice_text(const CrashNotice& notice) {
  return fmt::format("Tessaron stopped unexpectedly at {:02}:{:02}; a report is in {}", notice.hour, notice.minute,
                     notice.report);
}

}  // namespace tessaron::crash

/*
 * Builds and recognises the file names of crash reports, and deletes the oldest reports. Pruning
 * lists a directory, lets reports_to_remove choose by name alone, and then deletes; report_stem_of
 * decides what counts as a report, so files with other names are left alone.
 */
#include "crash/reports.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <system_error>

namespace tessaron::crash {
namespace {

constexpr std::string_view kPrefix = "crash-";
// "crash-" YYYYMMDD "-" HHMMSS
constexpr std::size_t kStemLength = kPrefix.size() + 8 + 1 + 6;

bool digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Fixed widths and the largest unit first make the order of the text the order of time.
void append_report_stem(BoundedText& out, const CalendarTime& local_time) {
  out.text(kPrefix).decimal(local_time.year, 4).decimal(local_time.month, 2).decimal(local_time.day, 2);
  out.character('-').decimal(local_time.hour, 2).decimal(local_time.minute, 2).decimal(local_time.second, 2);
}

std::optional<std::string_view> report_stem_of(std::string_view file_name) {
  // The exact length, 21 for the stem and 4 for the extension, keeps every position read below
  // inside the name.
  if (file_name.size() != kStemLength + 4 || !file_name.starts_with(kPrefix)) return std::nullopt;
  const auto extension = file_name.substr(kStemLength);
  if (extension != ".txt" && extension != ".dmp") return std::nullopt;
  const auto date = file_name.substr(kPrefix.size(), 8);
  const auto time = file_name.substr(kPrefix.size() + 9, 6);
  // find_crash_notice computes the hour and minute from these characters without checking them
  // again.
  if (file_name[kPrefix.size() + 8] != '-' || !digits(date) || !digits(time)) return std::nullopt;
  // A view into `file_name`, valid only as long as the caller's text.
  return file_name.substr(0, kStemLength);
}

std::vector<std::string> reports_to_remove(const std::vector<std::string>& file_names, std::size_t keep) {
  // The stamps sort as the times they name.
  std::set<std::string_view, std::greater<>> stems;
  for (const auto& name : file_names) {
    // A report's text and dump share one stem, which the set holds once, so `keep` counts reports
    // and not files.
    if (const auto stem = report_stem_of(name)) stems.insert(*stem);
  }
  if (stems.size() <= keep) return {};
  // The set runs newest first, so skipping `keep` leaves the old ones: of seven stems with five
  // kept, the last two.
  const std::set<std::string_view> old(std::next(stems.begin(), static_cast<std::ptrdiff_t>(keep)), stems.end());
  std::vector<std::string> removed;
  for (const auto& name : file_names) {
    if (const auto stem = report_stem_of(name); stem && old.contains(*stem)) removed.push_back(name);
  }
  std::sort(removed.begin(), removed.end());
  return removed;
}

std::vector<std::string> prune_crash_reports(const std::filesystem::path& directory, std::size_t keep) {
  std::vector<std::string> names;
  std::error_code error;
  // A directory that cannot be opened gives no names. Deleting waits until the listing is done.
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    // Reports have ASCII names; any other name is not one.
    const auto name = it->path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::vector<std::string> removed;
  for (const auto& name : reports_to_remove(names, keep)) {
    std::error_code ignored;
    // A file that cannot be deleted is left out of the result without stopping the rest.
    if (std::filesystem::remove(directory / name, ignored)) removed.push_back(name);
  }
  return removed;
}

}  // namespace tessaron::crash

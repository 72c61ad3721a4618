#pragma once
// The crash reports beside the log: "crash-YYYYMMDD-HHMMSS.txt" and ".dmp",
// named by the local time of the crash so that they sort by it, and the five
// newest kept.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crash/bounded_text.h"
#include "crash/report.h"

namespace tessaron::crash {

inline constexpr std::size_t kKeptReports = 5;

// "crash-20261218-121500": the name of a report without its extension.
void append_report_stem(BoundedText& out, const CalendarTime& local_time);

// The stem of a report's file, "crash-20261218-121500" for "crash-20261218-121500.txt"
// or ".dmp"; nothing for any other name.
std::optional<std::string_view> report_stem_of(std::string_view file_name);

// Of the files named, those of all but the `keep` newest reports (a report
// is its text and its dump), oldest first. Other files are never named.
std::vector<std::string> reports_to_remove(const std::vector<std::string>& file_names, std::size_t keep = kKeptReports);

// Removes from `directory` the files reports_to_remove names; returns those it removed.
std::vector<std::string> prune_crash_reports(const std::filesystem::path& directory, std::size_t keep = kKeptReports);

}  // namespace tessaron::crash

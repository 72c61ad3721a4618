#pragma once
// The program's log: one line per event,
//   2026-12-16T07:49:27.123456Z  INFO tessaron: Config loaded shelf_width=200
// written to "tessaron.log" or, when that cannot be opened, to standard output.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tessaron::log {

inline constexpr std::string_view kCore = "tessaron";
inline constexpr std::string_view kShelf = "tessaron::shelf";
inline constexpr std::string_view kThumbnail = "tessaron::shelf::thumbnail";
inline constexpr std::string_view kDrag = "tessaron::platform::drag";

// The log's file, beside the program.
inline constexpr std::string_view kLogFileName = "tessaron.log";

enum class Level { Trace, Debug, Info, Warn, Error };

// One structured field, printed as " name=value".
struct Field {
  std::string name;
  std::string value;

  Field(std::string_view n, std::string_view v) : name(n), value(v) {}
  Field(std::string_view n, const std::string& v) : name(n), value(v) {}
  Field(std::string_view n, const char* v) : name(n), value(v) {}
  Field(std::string_view n, bool v) : name(n), value(v ? "true" : "false") {}
  Field(std::string_view n, double v);
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  Field(std::string_view n, T v) : name(n), value(std::to_string(v)) {}
};

enum class Destination { File, StandardOutput };

// Past this size the log moves once to its backup and starts again.
inline constexpr std::size_t kMaxLogBytes = 10 * 1024 * 1024;

// Opens `log_file` empty (dropping the previous run's backup too) and installs
// the process-wide logger. Past `max_bytes` the file is rotated into one backup,
// "tessaron.1.log" beside "tessaron.log", so the log never holds much more than
// twice that. Falls back silently to standard output, coloured unless NO_COLOR
// is non-empty.
Destination init(const std::filesystem::path& log_file, std::size_t max_bytes = kMaxLogBytes);

// The backup a log file is rotated into: "tessaron.log" gives "tessaron.1.log".
std::filesystem::path backup_path(const std::filesystem::path& log_file);

// Writes one event. Trace events are below the threshold and dropped.
// Before init() events are dropped.
void write(Level level, std::string_view target, std::string_view message, std::initializer_list<Field> fields = {});

inline void debug(std::string_view target, std::string_view message, std::initializer_list<Field> fields = {}) {
  write(Level::Debug, target, message, fields);
}
inline void info(std::string_view target, std::string_view message, std::initializer_list<Field> fields = {}) {
  write(Level::Info, target, message, fields);
}
inline void warn(std::string_view target, std::string_view message, std::initializer_list<Field> fields = {}) {
  write(Level::Warn, target, message, fields);
}
inline void error(std::string_view target, std::string_view message, std::initializer_list<Field> fields = {}) {
  write(Level::Error, target, message, fields);
}

// The line layout, without the trailing line feed. `unix_micros` is UTC.
std::string format_line(std::int64_t unix_micros, Level level, std::string_view target,
                        std::string_view message_and_fields);

// For tests: while alive, every event goes into memory instead of the log.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  // Lines in the exact layout, without line feeds.
  std::vector<std::string> lines() const;
  // Only "target: message fields" of each line, handy for comparisons.
  std::vector<std::string> messages() const;
  bool contains(std::string_view fragment) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessaron::log

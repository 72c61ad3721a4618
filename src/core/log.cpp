/*
 * Turns events into single text lines and hands them to one process-wide spdlog sink. init() or a
 * Capture installs that sink in the registry; write() joins message and fields, takes the current
 * sink and calls it directly, with no spdlog logger between. LineFormatter then lays the line out
 * through format_line, for the file, the console and memory alike. The registry's mutex guards
 * only the sink pointer, while each sink locks its own output.
 */
#include "core/log.h"

#include <fmt/format.h>
#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/ansicolor_sink.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>

namespace tessaron::log {
namespace {

// Each text is five characters wide. The colour range in LineFormatter and the prefix cut off by
// Capture::messages() both count on that width.
std::string_view level_text(Level level) {
  switch (level) {
    case Level::Trace: return "TRACE";
    case Level::Debug: return "DEBUG";
    case Level::Info: return " INFO";
    case Level::Warn: return " WARN";
    case Level::Error: return "ERROR";
  }
  return "?????";
}

Level from_spdlog(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace: return Level::Trace;
    case spdlog::level::debug: return Level::Debug;
    case spdlog::level::info: return Level::Info;
    case spdlog::level::warn: return Level::Warn;
    // Error, critical and off all end up here.
    default: return Level::Error;
  }
}

spdlog::level::level_enum to_spdlog(Level level) {
  switch (level) {
    case Level::Trace: return spdlog::level::trace;
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warn: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
  }
  return spdlog::level::err;
}

// spdlog carries the target as the logger name of each record; the payload
// already holds the message and its fields.
class LineFormatter final : public spdlog::formatter {
 public:
  void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(msg.time.time_since_epoch()).count();
    const auto line =
        format_line(micros, from_spdlog(msg.level), std::string_view(msg.logger_name.data(), msg.logger_name.size()),
                    std::string_view(msg.payload.data(), msg.payload.size()));
    // The level is what a colour sink paints: it sits right after the 27-character time stamp.
    msg.color_range_start = 28;
    // The end is exclusive, so the five level characters at 28 to 32 are painted. spdlog declares
    // both range fields mutable, which is why a const record can be changed.
    msg.color_range_end = 33;
    dest.append(line.data(), line.data() + line.size());
    dest.push_back('\n');
  }
  std::unique_ptr<spdlog::formatter> clone() const override { return std::make_unique<LineFormatter>(); }
};

}  // namespace

// Outside the anonymous namespace: Capture::Impl, which other files may name,
// holds one.
class MemorySink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  // Takes the same mutex that base_sink holds while it calls sink_it_, and returns a copy, so
  // events logged later do not disturb the caller's list.
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 protected:
  // Runs with the sink's mutex already held by base_sink::log(); locking it again here would
  // deadlock.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t buffer;
    formatter_->format(msg, buffer);
    std::string line(buffer.data(), buffer.size());
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines_.push_back(std::move(line));
  }
  void flush_() override {}

 private:
  std::vector<std::string> lines_;
};

namespace {

struct Registry {
  std::mutex mutex;
  std::shared_ptr<spdlog::sinks::sink> sink;  // nothing until init()
};

Registry& registry() {
  static Registry instance;
  return instance;
}

// Returns a shared copy, so the sink outlives a concurrent replacement and the registry is not
// locked during output.
std::shared_ptr<spdlog::sinks::sink> current_sink() {
  auto& reg = registry();
  std::lock_guard lock(reg.mutex);
  return reg.sink;
}

// Sets up the sink before publishing it, so no other thread can log through one that still has
// spdlog's default layout. The sink must not be null.
void install(std::shared_ptr<spdlog::sinks::sink> sink) {
  sink->set_formatter(std::make_unique<LineFormatter>());
  sink->set_level(spdlog::level::debug);
  auto& reg = registry();
  std::lock_guard lock(reg.mutex);
  reg.sink = std::move(sink);
}

}  // namespace

// fmt prints the shortest text that reads back as the same number: 0.1 stays "0.1", where
// std::to_string would give "0.100000".
Field::Field(std::string_view n, double v) : name(n), value(fmt::format("{}", v)) {}

std::string format_line(std::int64_t unix_micros, Level level, std::string_view target,
                        std::string_view message_and_fields) {
  using namespace std::chrono;
  const auto time = sys_time<microseconds>(microseconds(unix_micros));
  // floor rounds toward the past, so the time of day is never negative: one microsecond before
  // 1970 becomes 23:59:59.999999 on 31 December 1969.
  const auto day = floor<days>(time);
  const year_month_day date(day);
  const hh_mm_ss clock(time - day);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}Z {} {}: {}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count(), clock.subseconds().count(), level_text(level),
                     target, message_and_fields);
}

std::filesystem::path backup_path(const std::filesystem::path& log_file) {
  // Asks the rotating sink's own naming function, so the file removed in init() is the one the
  // sink will rotate into.
  return spdlog::sinks::rotating_file_sink_mt::calc_filename(log_file.string(), 1);
}

Destination init(const std::filesystem::path& log_file, std::size_t max_bytes) {
  try {
    // The rotating sink appends to what it finds; each run's log starts empty,
    // and a backup left by an earlier run would only mislead.
    { std::ofstream truncate(log_file, std::ios::binary | std::ios::trunc); }
    std::error_code ignored;
    std::filesystem::remove(backup_path(log_file), ignored);
    // The constructor throws when the file cannot be opened, so install() is not reached and the
    // handler below picks standard output instead.
    install(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(log_file.string(), max_bytes, /*max_files=*/1));
    return Destination::File;
  } catch (const spdlog::spdlog_ex&) {
    const char* no_color = std::getenv("NO_COLOR");
    const bool colour = no_color == nullptr || *no_color == '\0';
    auto sink = std::make_shared<spdlog::sinks::ansicolor_stdout_sink_mt>(colour ? spdlog::color_mode::always
                                                                                 : spdlog::color_mode::never);
    install(sink);
    return Destination::StandardOutput;
  }
}

void write(Level level, std::string_view target, std::string_view message, std::initializer_list<Field> fields) {
  // Dropped here, before any text is built: the sink is called directly, so no logger applies its
  // level.
  if (level == Level::Trace) return;
  auto sink = current_sink();
  if (!sink) return;
  std::string payload(message);
  for (const auto& field : fields) {
    // "Config loaded" with shelf_width 200 becomes "Config loaded shelf_width=200". Values go in
    // as they are, without quoting or escaping.
    payload += ' ';
    payload += field.name;
    payload += '=';
    payload += field.value;
  }
  // The record only views target and payload, so both must stay alive until the sink has returned.
  spdlog::details::log_msg record(spdlog::string_view_t(target.data(), target.size()), to_spdlog(level),
                                  spdlog::string_view_t(payload.data(), payload.size()));
  try {
    sink->log(record);
    // Lines must survive a sudden exit (the tray's Quit ends the process at once).
    sink->flush();
  } catch (const spdlog::spdlog_ex&) {
    // A failed write or rotation (a full disk, a backup held open by another
    // program) loses this line, never the caller's work.
  }
}

struct Capture::Impl {
  std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();
  std::shared_ptr<spdlog::sinks::sink> previous;
};

// Remembers the sink it found, possibly none, and puts its own in place. Nested captures must end
// in reverse order, or an older sink is put back too early.
Capture::Capture() : impl_(std::make_unique<Impl>()) {
  impl_->previous = current_sink();
  install(impl_->sink);
}

Capture::~Capture() {
  auto& reg = registry();
  std::lock_guard lock(reg.mutex);
  // Set directly, not through install(): the earlier sink is already set up, and it may be null,
  // which install() would dereference.
  reg.sink = impl_->previous;
}

std::vector<std::string> Capture::lines() const { return impl_->sink->lines(); }

std::vector<std::string> Capture::messages() const {
  auto out = lines();
  // The prefix is 27 characters of time, a space, 5 of level and a space, 34 in all, so what
  // remains starts at the target.
  for (auto& line : out) line.erase(0, std::min<std::size_t>(line.size(), 34));
  return out;
}

// Searches whole lines, so a fragment can also match the time stamp or the level.
bool Capture::contains(std::string_view fragment) const {
  for (const auto& line : lines()) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace tessaron::log

// Any text as the config.toml that the two line patches rewrite in place. The
// first byte picks the edge. A patch either writes a file that loads, keeps
// every line that does not set its key and sets the key, or refuses: the old
// file stays byte for byte and the refusal is logged (first run) or returned
// to the caller, who logs it (dock edge).
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "config/app_config.h"
#include "config/config_writer.h"
#include "core/log.h"
#include "core/unicode_text.h"
#include "fuzz_target.h"

namespace {

using tessaron::fuzz::require;

const std::filesystem::path& scratch() {
  static const auto dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("tessaron-fuzz-patches-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The line sets the key: the key, blanks, "=".
bool sets(std::string_view line, std::string_view key) {
  auto rest = tessaron::text::trim_start(line);
  if (!rest.starts_with(key)) return false;
  rest.remove_prefix(key.size());
  while (rest.starts_with(' ') || rest.starts_with('\t')) rest.remove_prefix(1);
  return rest.starts_with('=');
}

// A line without a carriage return at its end: a file's last line keeps its
// return until the patch puts a line feed after it.
std::string_view bare(std::string_view line) { return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line; }

// Every line of `before` that does not set `key` is in `after`, in order.
// Empty lines are no content: a last one becomes the final line break, which
// a patched file drops.
bool keeps_other_lines(std::string_view before, std::string_view after, std::string_view key) {
  const auto old_lines = tessaron::split_lines(before);
  const auto new_lines = tessaron::split_lines(after);
  std::size_t at = 0;
  for (const auto line : old_lines) {
    if (sets(line, key) || bare(line).empty()) continue;
    while (at < new_lines.size() && bare(new_lines[at]) != bare(line)) ++at;
    if (at == new_lines.size()) return false;
    ++at;
  }
  return true;
}

// Runs `persist` on a file holding `text`; it answers whether the patch was
// refused. `patched` is the text transformation behind it.
template <class Persist, class Check>
void check_one(std::string_view text, std::string_view key, Persist persist, const std::string& patched,
               Check applied) {
  const auto file = scratch() / "config.toml";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  const bool refused = persist();
  const auto after = read_all(file);
  if (refused) {
    require(after == text, std::string(key) + ": a refused patch changed the file");
    return;
  }
  require(after == patched, std::string(key) + ": the file is neither patched nor refused with its log line");
  const auto loaded = tessaron::parse_config(after);
  require(loaded.ok(), std::string(key) + ": the patched file does not load");
  require(keeps_other_lines(text, after, key), std::string(key) + ": the patch lost a line of the user's");
  applied(*loaded);
}

}  // namespace

TESSARON_FUZZ_TARGET(line_patches) {
  if (bytes.empty()) return;
  static constexpr const char* kEdges[] = {"left", "right", "top"};
  const std::string edge = kEdges[static_cast<unsigned char>(bytes[0]) % 3];
  const auto text = bytes.substr(1);
  // Only UTF-8 files are patched at all; others are left alone before any of this.
  if (!tessaron::is_valid_utf8(text)) return;

  check_one(
      text, "first_run_complete",
      [] {
        tessaron::log::Capture capture;
        (void)tessaron::persist_first_run_complete_in(scratch());
        return capture.contains("Failed to persist first_run_complete");
      },
      tessaron::patch_first_run_complete(text),
      [](const tessaron::AppConfig& c) { require(c.first_run_complete, "first_run_complete is not set"); });

  bool has_dock_line = false;
  for (const auto line : tessaron::split_lines(text)) has_dock_line = has_dock_line || sets(line, "dock_position");
  check_one(
      text, "dock_position", [&] { return !tessaron::persist_dock_position_in(scratch(), edge).ok(); },
      tessaron::patch_dock_position(text, edge),
      [&](const tessaron::AppConfig& c) {
        require(!has_dock_line || c.dock_position == edge, "dock_position is not the new edge");
      });
}

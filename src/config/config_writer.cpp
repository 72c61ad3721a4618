#include "config/config_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>

#include <toml++/toml.h>

#include "config/app_config.h"
#include "config/backup.h"
#include "config/hotkeys.h"
#include "config/quoted_string.h"
#include "core/files.h"
#include "core/log.h"
#include "core/unicode_text.h"

namespace tessaron {
namespace {

std::string join_lines(const std::vector<std::string_view>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

// Whether the line sets `key`: after leading white space, the key itself, then
// blanks and "=". A longer key that merely begins the same way
// (first_run_complete_note) is another setting and stays.
bool assigns(std::string_view line, std::string_view key) {
  auto rest = text::trim_start(line);
  if (!rest.starts_with(key)) return false;
  rest.remove_prefix(key.size());
  while (rest.starts_with(' ') || rest.starts_with('\t')) rest.remove_prefix(1);
  return rest.starts_with('=');
}

// A patch works on lines, not on the document, so a line it matched inside a
// multi-line string or an array could change or break another setting. The
// patched text is written only when it loads, and, when the old text was a
// TOML document, holds that document with only `key` set to `value`.
template <class T>
Status check_patch(std::string_view before, std::string_view after, std::string_view key, T value) {
  if (const auto loads = parse_config(after); !loads) return Error{"the patched file would not load: " + loads.error()};
  // parse_config has just read the same text, so this parse succeeds.
  const toml::table patched = toml::parse(after);
  toml::table expected;
  try {
    expected = toml::parse(before);
  } catch (const toml::parse_error&) {
    // Nothing to compare the rest with: the patched text loads, which the old one did not.
    expected = patched;
  }
  bool sets_key = false;
  for (const auto line : split_lines(after)) sets_key = sets_key || assigns(line, key);
  if (sets_key) expected.insert_or_assign(key, value);
  if (patched != expected) return Error{"the patch would change more than `" + std::string(key) + "`"};
  return success();
}

// A decimal floating-point text as a whole ("35", "+2.5", "1e2", "inf"), or nothing.
std::optional<float> parse_float(std::string_view text) {
  // from_chars takes no plus sign; a minus after one is still not a number.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A float setting's text as written: unchanged, except that a whole number too
// large for a TOML integer (a radius of 1e30 shows as 31 digits) would not
// load, so it gets ".0" and loads as the float it stands for.
std::string float_value(std::string_view text) {
  auto digits = text;
  if (digits.starts_with('+') || digits.starts_with('-')) digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::string(text);
  std::int64_t whole = 0;
  const auto* first = text.starts_with('+') ? text.data() + 1 : text.data();
  const auto [end, ec] = std::from_chars(first, text.data() + text.size(), whole);
  if (ec == std::errc() && end == text.data() + text.size()) return std::string(text);
  return std::string(text) + ".0";
}

std::string opacity_value(std::string_view percent_text) {
  const auto percent = parse_float(percent_text);
  return fixed_decimals(percent ? *percent / 100.0f : 0.35f, 2);
}

std::string rules_line(std::string_view rules_text) {
  std::string line = "fullscreen_rules = [";
  bool first = true;
  std::size_t start = 0;
  while (start <= rules_text.size()) {
    auto comma = rules_text.find(',', start);
    if (comma == std::string_view::npos) comma = rules_text.size();
    const auto piece = text::trim(rules_text.substr(start, comma - start));
    if (!piece.empty()) {
      if (!first) line += ", ";
      line += toml_string(piece);
      first = false;
    }
    start = comma + 1;
  }
  return line + "]";
}

// A config.toml that does not load, or that was edited since the program
// last read or wrote it, holds the person's text the form never saw: it is
// kept beside the new file. Anything else is simply replaced.
Result<ConfigSaved> keep_what_a_save_replaces(const std::filesystem::path& file, const ConfigRecord* record) {
  const auto bytes = read_file_bytes(file);
  if (!bytes) return ConfigSaved{};
  if (!is_valid_utf8(*bytes) || !parse_config(*bytes)) {
    if (auto kept = keep_backup(file, *bytes, "unreadable"); !kept) return Error{kept.error()};
    return ConfigSaved{};
  }
  if (record == nullptr || !record->edited_since(bytes)) return ConfigSaved{};
  if (auto kept = keep_backup(file, *bytes, "edited"); !kept) return Error{kept.error()};
  return ConfigSaved{.kept_edited_copy = true};
}

// Hotkeys the form keeps are written after the three it shows, switch_group_N
// in the order of N (not 1, 10, 2), then any others by name.
std::vector<std::pair<std::string, std::string>> kept_hotkeys_in_order(const HotkeyTable& kept) {
  const auto switch_number = [](std::string_view key) -> std::optional<std::uint64_t> {
    const auto action = parse_action(key);
    if (!action || action->kind != HotkeyAction::Kind::SwitchGroup) return std::nullopt;
    return action->group_index;
  };
  std::vector<std::pair<std::string, std::string>> out(kept.begin(), kept.end());
  std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
    const auto na = switch_number(a.first);
    const auto nb = switch_number(b.first);
    if (na && nb) return *na < *nb;
    return na.has_value() && !nb.has_value();
  });
  return out;
}

}  // namespace

std::string fixed_decimals(float value, int decimals) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "0";  // only for values wider than the buffer, which floats are not
  return std::string(buffer, end);
}

std::string toml_string(std::string_view text) { return quoted_string(text, kTomlQuoting); }

std::string config_text(const SettingsForm& form) {
  const auto flag = [](bool b) { return b ? "true" : "false"; };
  std::string out;
  const auto line = [&out](std::string_view key, std::string_view value) {
    out.append(key).append(" = ").append(value).append("\n");
  };
  out += "# Tessaron Configuration\n";
  line("shelf_width", form.shelf_width);
  line("poll_interval_ms", form.poll_interval_ms);
  line("auto_start", flag(form.auto_start));
  line("auto_hide", flag(form.auto_hide));
  line("reserve_edge", flag(form.reserve_edge));
  line("dock_position", toml_string(text::to_lower(form.dock_position)));
  // "primary" is a string; a number is written as it stands.
  line("monitor", parse_monitor_text(form.monitor) ? toml_string(kPrimaryMonitorText) : form.monitor);
  line("icon_only_mode", flag(form.icon_only_mode));
  line("span_monitors", flag(form.span_monitors));
  out += "first_run_complete = true\n";
  line("auto_hide_edge_px", form.auto_hide_edge_px);
  line("animation_speed", float_value(form.animation_speed));
  line("card_opacity", opacity_value(form.card_opacity));
  line("border_radius", float_value(form.border_radius));
  line("accent_color", toml_string(text::to_lower(form.accent_color)));
  line("collapsed_slot_height", form.collapsed_slot_height);
  line("icon_size", form.icon_size);
  line("title_max_length", form.title_max_length);
  line("show_activity_dots", flag(form.show_activity_dots));
  line("show_window_count", flag(form.show_window_count));
  line("show_unread_dots", flag(form.show_unread_dots));
  line("snap_threshold", form.snap_threshold);
  line("snap_zone_thickness", form.snap_zone_thickness);
  line("thumbnail_refresh_ms", form.thumbnail_refresh_ms);
  line("thumbnail_width", form.thumbnail_width);
  line("grab_handle_height", form.grab_handle_height);
  out += rules_line(form.fullscreen_rules) + "\n";
  out += "\n[hotkeys]\n";
  const auto hotkey = [&line](std::string_view key, const std::string& combo) {
    if (combo.empty()) return;
    // A kept key may be anything the file held, such as "my key": it is quoted unless bare.
    const bool bare = !key.empty() && key.find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789_-") == std::string_view::npos;
    line(bare ? std::string(key) : toml_string(key), toml_string(combo));
  };
  hotkey("next_group", form.next_group);
  hotkey("prev_group", form.prev_group);
  hotkey("toggle_shelf", form.toggle_shelf);
  for (const auto& [key, combo] : kept_hotkeys_in_order(form.kept_hotkeys)) hotkey(key, combo);
  return out;
}

Result<ConfigSaved> save_config_in(const std::filesystem::path& directory, const SettingsForm& form, FileSystem& files,
                                   ConfigRecord* record) {
  const auto file = directory / "config.toml";
  auto text = config_text(form);
  Result<ConfigSaved> result = ConfigSaved{};
  if (const auto check = parse_config(text); !check) {
    result = Error{"the settings would not load again: " + check.error()};
  } else {
    result = keep_what_a_save_replaces(file, record);
    if (result) {
      if (const auto written = write_file_atomically(file, text, files); !written) result = Error{written.error()};
    }
  }
  if (result) {
    if (record != nullptr) record->remember(std::move(text));
    log::info(log::kShelf, "Config saved", {{"config_path", path_text(file)}});
  } else {
    log::error(log::kShelf, "Failed to save config", {{"e", result.error()}});
  }
  return result;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto feed = text.find('\n', start);
    if (feed == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    auto line = text.substr(start, feed - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = feed + 1;
  }
  return lines;
}

namespace {

// Sets a top-level key by rewriting every line that sets it; with none, `line`
// goes before the first table header, where top-level keys belong.
std::string set_top_level_line(std::string_view text, std::string_view key, std::string_view line) {
  auto lines = split_lines(text);
  bool replaced = false;
  for (auto& each : lines) {
    if (assigns(each, key)) {
      each = line;
      replaced = true;
    }
  }
  // Only a line that sets the key counts: the name in a comment or in another key does not.
  if (replaced) return join_lines(lines);
  for (const auto each : split_lines(text)) {
    if (text::trim_start(each).starts_with('[')) {
      const auto at = static_cast<std::size_t>(each.data() - text.data());
      std::string out(text.substr(0, at));
      out.append(line).append("\n").append(text.substr(at));
      return out;
    }
  }
  return std::string(text).append("\n").append(line).append("\n");
}

}  // namespace

std::string patch_first_run_complete(std::string_view text) {
  return set_top_level_line(text, "first_run_complete", "first_run_complete = true");
}

std::string patch_dock_position(std::string_view text, std::string_view edge) {
  return set_top_level_line(text, "dock_position", "dock_position = " + toml_string(edge));
}

namespace {

// Reads config.toml, applies `patch` and writes the result when check_patch
// allows it. A missing file is patched as an empty one, so the key is kept;
// a file that exists but cannot be read (no access, not UTF-8) stays as it is.
template <class Patch, class T>
Status patch_config_file(const std::filesystem::path& directory, FileSystem& files, ConfigRecord* record,
                         std::string_view key, T value, Patch patch) {
  const auto file = directory / "config.toml";
  const std::optional<std::string> before = read_utf8_file(file);
  std::error_code ec;
  const bool missing = !before && !std::filesystem::exists(file, ec) && !ec;
  if (!before && !missing) return Error{"cannot read " + path_text(file) + " as UTF-8 text"};
  const std::string text = before.value_or(std::string());
  auto patched = patch(text);
  Status result = check_patch(text, patched, key, std::move(value));
  if (result) result = write_file_atomically(file, patched, files);
  if (result && record != nullptr) record->patched(before, std::move(patched));
  return result;
}

}  // namespace

Status persist_first_run_complete_in(const std::filesystem::path& directory, FileSystem& files, ConfigRecord* record) {
  Status result = patch_config_file(directory, files, record, "first_run_complete", true,
                                    [](std::string_view text) { return patch_first_run_complete(text); });
  if (!result) log::error(log::kShelf, "Failed to persist first_run_complete", {{"e", result.error()}});
  return result;
}

Status persist_dock_position_in(const std::filesystem::path& directory, std::string_view edge, FileSystem& files,
                                ConfigRecord* record) {
  // Without a dock_position line the snap would be forgotten at the next start, so the patch adds one.
  return patch_config_file(directory, files, record, "dock_position", std::string(edge),
                           [edge](std::string_view text) { return patch_dock_position(text, edge); });
}

}  // namespace tessaron

/*
 * Turns the text of config.toml into a settings record, or into one problem with its line and
 * column. Text is parsed into a TOML table first; a decoder then copies known keys over a record
 * that already holds the defaults, so an absent key keeps its default. Loading from a directory
 * adds the file reading, the encoding check and the problem report, and falls back to a full set
 * of defaults on failure. A file with one bad value therefore contributes none of its other
 * settings. The remaining functions locate hotkey names and the program's directory, and turn
 * accent names into colours.
 */
#include "config/app_config.h"

#include <toml++/toml.h>

#include <iostream>
#include <limits>

#include "config/problems.h"
#include "core/files.h"
#include "core/log_format.h"
#include "core/os.h"
#include "core/unicode_text.h"

namespace tessaron {
namespace {

// The article is part of the name because wrong_type places it straight after "found".
std::string kind_name(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table: return "a table";
    case toml::node_type::array: return "an array";
    case toml::node_type::string: return "a string";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a floating-point number";
    case toml::node_type::boolean: return "a boolean";
    case toml::node_type::date: return "a date";
    case toml::node_type::time: return "a time";
    case toml::node_type::date_time: return "a date-time";
    case toml::node_type::none: break;
  }
  return "nothing";
}

// Keeps just the start of the region, which is where the person has to look.
TextProblem located(std::string description, const toml::source_region& where) {
  return {std::move(description), where.begin.line, where.begin.column};
}

constexpr std::string_view kDefaultsOutcome = "Using the defaults.";

// Fills the record key by key; the first value that breaks its key's rule
// becomes the error and stops the rest.
class Decoder {
 public:
  // Holds a reference, so the table must outlive the decoder.
  explicit Decoder(const toml::table& root) : root_(root) {}

  // Once this is set, the record may be half filled and should be discarded.
  const std::optional<TextProblem>& error() const { return error_; }

  // The range is checked on the signed 64-bit value before the cast; otherwise 4294967296 would
  // wrap to 0 and -1 would become 4294967295. Looking the key up again for the error cannot give
  // null, since integer() has just found it there.
  void u32(std::string_view key, std::uint32_t& out) {
    if (const auto value = integer(key, "an integer from 0 to 4294967295")) {
      if (*value < 0 || *value > std::numeric_limits<std::uint32_t>::max()) {
        fail(*root_.get(key), "invalid value for `" + std::string(key) + "`: " + std::to_string(*value) +
                                  " is not from 0 to 4294967295");
      } else {
        out = static_cast<std::uint32_t>(*value);
      }
    }
  }

  // "primary", or a number as u32 takes it.
  void monitor(std::string_view key, MonitorSetting& out) {
    const auto* node = find(key);
    if (node == nullptr) return;
    if (node->is_integer()) {
      std::uint32_t index = 0;
      // This repeats the lookup to reuse the range check and its message. No error was set on
      // entry, or find would have returned null, so an error afterwards can only come from this
      // call.
      u32(key, index);
      if (!error_) out = MonitorSetting::numbered(index);
    } else if (const auto* s = node->as_string()) {
      if (const auto setting = parse_monitor_text(s->get())) {
        out = *setting;
      } else {
        fail(*node, "invalid value for `" + std::string(key) + "`: " + text::debug_quoted(s->get()) +
                        " is not \"primary\" or a number from 0 to 4294967295");
      }
    } else {
      wrong_type(*node, key, "\"primary\" or an integer from 0 to 4294967295");
    }
  }

  // TOML integers arrive as signed 64-bit values, so zero is the only bound that needs checking.
  void u64(std::string_view key, std::uint64_t& out) {
    if (const auto value = integer(key, "an integer of zero or more")) {
      if (*value < 0) {
        fail(*root_.get(key),
             "invalid value for `" + std::string(key) + "`: " + std::to_string(*value) + " is below zero");
      } else {
        out = static_cast<std::uint64_t>(*value);
      }
    }
  }

  // Whole numbers are accepted too, so `animation_speed = 2` means the same as `2.0`.
  void f32(std::string_view key, float& out) {
    const auto* node = find(key);
    if (node == nullptr) return;
    if (const auto* f = node->as_floating_point()) {
      out = static_cast<float>(f->get());
    } else if (const auto* i = node->as_integer()) {
      out = static_cast<float>(i->get());
    } else {
      wrong_type(*node, key, "a number");
    }
  }

  void boolean(std::string_view key, bool& out) {
    const auto* node = find(key);
    if (node == nullptr) return;
    if (const auto* b = node->as_boolean()) {
      out = b->get();
    } else {
      wrong_type(*node, key, "a boolean");
    }
  }

  void text(std::string_view key, std::string& out) {
    const auto* node = find(key);
    if (node == nullptr) return;
    if (const auto* s = node->as_string()) {
      out = s->get();
    } else {
      wrong_type(*node, key, "a string");
    }
  }

  // Items are gathered aside and moved out only when the whole array is good. For `["a", 5]` the
  // error names element `[1]` and points at the 5, and `out` stays as it was. An empty array is
  // valid and replaces the previous list with an empty one.
  void string_list(std::string_view key, std::vector<std::string>& out) {
    const auto* node = find(key);
    if (node == nullptr) return;
    const auto* array = node->as_array();
    if (array == nullptr) return wrong_type(*node, key, "an array of strings");
    std::vector<std::string> items;
    for (std::size_t i = 0; i < array->size(); ++i) {
      const auto& item = *array->get(i);
      const auto* s = item.as_string();
      if (s == nullptr) return wrong_type(item, std::string(key) + "[" + std::to_string(i) + "]", "a string");
      items.push_back(s->get());
    }
    out = std::move(items);
  }

  // The table replaces what `out` held and is not merged with it: a file that lists one hotkey
  // ends up with just that one. A bad entry is named with its table, as in `hotkeys.name`.
  void string_table(std::string_view key, HotkeyTable& out) {
    const auto* node = find(key);
    if (node == nullptr) return;
    const auto* table = node->as_table();
    if (table == nullptr) return wrong_type(*node, key, "a table of strings");
    HotkeyTable entries;
    for (const auto& [name, value] : *table) {
      const auto* s = value.as_string();
      if (s == nullptr) return wrong_type(value, std::string(key) + "." + std::string(name.str()), "a string");
      entries.emplace(std::string(name.str()), s->get());
    }
    out = std::move(entries);
  }

 private:
  // Returns null both for an absent key and after an earlier error. That turns the remaining calls
  // into no-ops, so callers need no check between keys.
  const toml::node* find(std::string_view key) const { return error_ ? nullptr : root_.get(key); }

  // Empty for an absent key, a wrong type or an earlier error; only the wrong type records a
  // problem. A value such as `5.0` is a floating-point number and is refused.
  std::optional<std::int64_t> integer(std::string_view key, std::string_view expected) {
    const auto* node = find(key);
    if (node == nullptr) return std::nullopt;
    if (const auto* i = node->as_integer()) return i->get();
    wrong_type(*node, key, expected);
    return std::nullopt;
  }

  void wrong_type(const toml::node& node, std::string_view key, std::string_view expected) {
    fail(node, "invalid type for `" + std::string(key) + "`: expected " + std::string(expected) + ", found " +
                   kind_name(node));
  }

  // Reached only after find has returned a node, which means no error was set yet, so the first
  // error is not overwritten. The place is that of the value, not of its key.
  void fail(const toml::node& node, std::string message) { error_ = located(std::move(message), node.source()); }

  const toml::table& root_;
  std::optional<TextProblem> error_;
};

}  // namespace

// Syntax errors and bad values come back in the same form, so callers handle a single kind of
// problem.
std::variant<AppConfig, TextProblem> parse_config_located(std::string_view toml_text) {
  toml::table root;
  try {
    root = toml::parse(toml_text);
  } catch (const toml::parse_error& e) {
    return located(std::string(e.description()), e.source());
  }

  AppConfig config;
  // The order of these calls, not the order in the file, decides which of several mistakes is
  // reported: with both `icon_size` and `shelf_width` wrong, `shelf_width` is named. Keys not
  // asked for here are ignored without an error.
  Decoder d(root);
  d.u32("shelf_width", config.shelf_width);
  d.u64("poll_interval_ms", config.poll_interval_ms);
  d.string_table("hotkeys", config.hotkeys);
  d.string_list("fullscreen_rules", config.fullscreen_rules);
  d.boolean("auto_start", config.auto_start);
  d.text("dock_position", config.dock_position);
  d.monitor("monitor", config.monitor);
  d.boolean("icon_only_mode", config.icon_only_mode);
  d.boolean("span_monitors", config.span_monitors);
  d.boolean("first_run_complete", config.first_run_complete);
  d.boolean("auto_hide", config.auto_hide);
  d.boolean("reserve_edge", config.reserve_edge);
  d.u32("auto_hide_edge_px", config.auto_hide_edge_px);
  d.f32("animation_speed", config.animation_speed);
  d.f32("card_opacity", config.card_opacity);
  d.f32("border_radius", config.border_radius);
  d.text("accent_color", config.accent_color);
  d.u32("collapsed_slot_height", config.collapsed_slot_height);
  d.u32("icon_size", config.icon_size);
  d.u32("title_max_length", config.title_max_length);
  d.boolean("show_activity_dots", config.show_activity_dots);
  d.boolean("show_window_count", config.show_window_count);
  d.boolean("show_unread_dots", config.show_unread_dots);
  d.u32("snap_threshold", config.snap_threshold);
  d.u32("snap_zone_thickness", config.snap_zone_thickness);
  d.u64("thumbnail_refresh_ms", config.thumbnail_refresh_ms);
  d.u32("thumbnail_width", config.thumbnail_width);
  d.u32("grab_handle_height", config.grab_handle_height);
  d.boolean("transparent_background", config.transparent_background);
  if (d.error()) return *d.error();
  return config;
}

Result<AppConfig> parse_config(std::string_view toml_text) {
  auto parsed = parse_config_located(toml_text);
  if (const auto* problem = std::get_if<TextProblem>(&parsed)) return Error{problem->text()};
  return std::get<AppConfig>(std::move(parsed));
}

// Gives the place of each hotkey's name rather than its value. The text is parsed anew because the
// decoded record keeps no positions.
std::map<std::string, TextPlace> hotkey_places(std::string_view toml_text) {
  std::map<std::string, TextPlace> places;
  try {
    const auto root = toml::parse(toml_text);
    // Null when the key is absent or is not a table; the result is then empty.
    if (const auto* table = root.get_as<toml::table>("hotkeys")) {
      for (const auto& [name, value] : *table) {
        places.emplace(std::string(name.str()), TextPlace{name.source().begin.line, name.source().begin.column});
      }
    }
  } catch (const toml::parse_error&) {
    // A file that does not parse has its own problem; its hotkeys are not read at all.
  }
  return places;
}

AppConfig load_config_from(const std::filesystem::path& directory, ProblemReport& problems, ConfigRecord* record) {
  const auto bytes = read_file_bytes(directory / "config.toml");
  // Done before any check, so the record also learns of a missing file or one that is later
  // rejected.
  if (record != nullptr) record->remember(bytes);
  // A missing file, or one the program may not open, is no mistake of the person's.
  if (!bytes) return {};
  // Checked ahead of the parser so that a wrong encoding is reported as such and not as a syntax
  // error.
  if (!is_valid_utf8(*bytes)) {
    problems.add(not_utf8_problem("config.toml", kDefaultsOutcome, "Using defaults."));
    return {};
  }
  auto parsed = parse_config_located(*bytes);
  if (auto* problem = std::get_if<TextProblem>(&parsed)) {
    problems.add(
        unparsable_file_problem("config.toml", *problem, kDefaultsOutcome,
                                "[tessaron] Failed to parse config.toml: " + problem->text() + ". Using defaults."));
    return {};
  }
  return std::get<AppConfig>(std::move(parsed));
}

AppConfig load_config_from(const std::filesystem::path& directory, std::ostream& errors) {
  ProblemReport problems(errors);
  return load_config_from(directory, problems);
}

// A bare file name has no parent path, so it gives "." just as an unknown executable does.
std::filesystem::path directory_of(const std::optional<std::filesystem::path>& executable) {
  if (!executable || !executable->has_parent_path()) return ".";
  return executable->parent_path();
}

std::filesystem::path program_dir() { return directory_of(executable_path()); }

std::filesystem::path config_path() { return program_dir() / "config.toml"; }

// Case is ignored, so "Gold" finds "gold". An unlisted name, the empty one included, gets the blue
// at the end and raises no problem.
Rgb accent_rgb(std::string_view name) {
  struct Accent {
    std::string_view name;
    Rgb rgb;
  };
  static constexpr Accent kAccents[] = {
      {"red", {0.9f, 0.25f, 0.25f}},    {"gold", {0.85f, 0.68f, 0.2f}},  {"cyan", {0.2f, 0.8f, 0.9f}},
      {"pink", {0.95f, 0.4f, 0.65f}},   {"green", {0.2f, 0.85f, 0.35f}}, {"white", {0.85f, 0.85f, 0.9f}},
      {"purple", {0.55f, 0.36f, 1.0f}}, {"orange", {1.0f, 0.55f, 0.2f}},
  };
  const auto lower = text::to_lower(name);
  for (const auto& accent : kAccents) {
    if (lower == accent.name) return accent.rgb;
  }
  return {0.29f, 0.62f, 1.0f};
}

// u8string yields UTF-8 whatever the system's code page, whereas string() on Windows converts to
// that code page and can fail or lose characters. The copy is needed because its characters are of
// type char8_t from C++20 on.
std::string path_text(const std::filesystem::path& path) {
  const auto utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace tessaron

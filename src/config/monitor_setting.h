#pragma once
// The `monitor` line: "primary" docks on the monitor the system calls primary,
// a number on that monitor counted from the left (0 is the leftmost).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaron {

inline constexpr std::string_view kPrimaryMonitorText = "primary";

struct MonitorSetting {
  // The place in the monitors sorted from the left; none: the primary monitor.
  std::optional<std::uint32_t> index{};

  static MonitorSetting primary() { return {}; }
  static MonitorSetting numbered(std::uint32_t index) { return {index}; }
  bool is_primary() const { return !index.has_value(); }

  friend bool operator==(const MonitorSetting&, const MonitorSetting&) = default;
};

// "primary" in any case; nothing for any other text.
std::optional<MonitorSetting> parse_monitor_text(std::string_view text);

// As the settings form holds it: "primary" or the number.
std::string monitor_form_text(const MonitorSetting& setting);

}  // namespace tessaron

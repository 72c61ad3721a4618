/*
 * Maps "primary" to an empty index and back; a number is only written here, so the text "2" parses
 * to nothing.
 */
#include "config/monitor_setting.h"

#include "core/ascii.h"

namespace tessaron {

std::optional<MonitorSetting> parse_monitor_text(std::string_view text) {
  if (ascii_iequals(text, kPrimaryMonitorText)) return MonitorSetting::primary();
  return std::nullopt;
}

std::string monitor_form_text(const MonitorSetting& setting) {
  return setting.index ? std::to_string(*setting.index) : std::string(kPrimaryMonitorText);
}

}  // namespace tessaron

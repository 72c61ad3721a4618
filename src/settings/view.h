#pragma once
// The settings window: title, the five collapsible sections, Save and Close,
// the footer and the logo. A pure function of the form, the monitors and what
// the window shows about the program (read once when the program starts).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/monitor_setting.h"
#include "core/records.h"
#include "core/rgba_image.h"
#include "settings/rows.h"

namespace tessaron::settings {

// The sections, in their order.
inline const std::vector<std::string> kSections{"Appearance", "Behavior", "Position & Snapping", "Hotkeys", "Advanced"};

// What the window shows that is not a setting.
struct ProgramFacts {
  std::string version_line;
  std::optional<RgbaImage> logo;  // tessaron_logo.png, when it exists
};

// What the monitor choice lists: how many monitors there are and which of
// them is the primary (none: not known).
struct MonitorList {
  std::uint32_t count = 0;
  std::optional<std::uint32_t> primary{};
};

// The list of the monitors as read (sorted), `count` of them.
MonitorList monitor_list(std::uint32_t count, const std::vector<MonitorInfo>& monitors);

SettingsElement settings_view(const SettingsForm& form, const MonitorList& monitors, const ProgramFacts& facts = {});

inline constexpr std::string_view kPrimaryMonitorOption = "Primary monitor";
inline constexpr std::string_view kAllMonitorsOption = "All monitors";

// "Primary monitor", "Monitor 0" ... with the primary one marked
// "(primary)", and "All monitors" with two or more.
std::vector<std::string> monitor_options(const MonitorList& monitors);
// The monitor choice as shown.
std::string monitor_selection(const SettingsForm& form, const MonitorList& monitors);
// The monitor an option names: the primary, or the number of "Monitor N",
// marked or not; nothing for "All monitors" or any other text.
std::optional<MonitorSetting> monitor_of_option(std::string_view option);
// "Saved!", "Save *" or "Save".
std::string save_label(const SettingsForm& form);

// The slider rows, in order of appearance (section by section).
const std::vector<SliderRow>& slider_rows();

inline constexpr const char* kSaveId = "save";
inline constexpr const char* kCloseId = "close";

}  // namespace tessaron::settings

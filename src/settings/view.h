#pragma once
// The settings window: title, the five collapsible sections, Save and Close,
// the footer and the logo. A pure function of the form, the monitor count and
// what the window shows about the program (read once when the program starts).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

SettingsElement settings_view(const SettingsForm& form, std::uint32_t monitor_count, const ProgramFacts& facts = {});

// "Monitor 0" ... and "All monitors" with two or more.
std::vector<std::string> monitor_options(std::uint32_t monitor_count);
// The monitor choice as shown.
std::string monitor_selection(const SettingsForm& form, std::uint32_t monitor_count);
// "Saved!", "Save *" or "Save".
std::string save_label(const SettingsForm& form);

// The slider rows, in order of appearance (section by section).
const std::vector<SliderRow>& slider_rows();

inline constexpr const char* kSaveId = "save";
inline constexpr const char* kCloseId = "close";

}  // namespace tessaron::settings

#pragma once
// The row kinds of the settings window's sections: slider, toggle, choice,
// sub-heading, and the collapsible section around them, with the window's
// colours. Each builds an element from the form alone.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings_form.h"
#include "settings/messages.h"
#include "ui/ui.h"

namespace tessaron::settings {

using SettingsElement = ui::Element<SettingsMessage>;
using ui::Color;

inline constexpr Color kWhite = Color::white();
inline constexpr Color kGrey{0.42f, 0.42f, 0.42f, 1};
inline constexpr Color kAmber{1, 0.75f, 0.2f, 1};
inline constexpr Color kOrange{1, 0.7f, 0.3f, 1};
inline constexpr Color kGold{0.85f, 0.68f, 0.2f, 1};
inline constexpr Color kButtonGrey{0.25f, 0.25f, 0.25f, 1};
inline constexpr Color kCancelRed{0.8f, 0.3f, 0.3f, 1};
inline constexpr Color kSavedGreen{0.55f, 0.8f, 0.55f, 1};
inline constexpr Color kFrameBorder{0.16f, 0.16f, 0.16f, 0.8f};
inline constexpr Color kHeaderBackground{0.08f, 0.08f, 0.10f, 0.85f};
inline constexpr Color kHeaderHovered{0.12f, 0.12f, 0.15f, 0.9f};
inline constexpr Color kSectionBackground{0.06f, 0.06f, 0.06f, 0.75f};
inline constexpr Color kRule{0.25f, 0.25f, 0.28f, 0.5f};

// A slider bound to one text field of the form.
struct SliderRow {
  const char* label;
  std::string SettingsForm::*field;
  double min;
  double max;
  double step;
  const char* unit;  // after the value in the read-out: "px", "%", " chars", "ms", "x"
  double fallback;   // where the slider sits while the text does not parse
  int decimals;      // of the text it sends and of the read-out
  SettingsMessage (*message)(std::string value);
};

// A switch bound to one flag of the form.
struct ToggleRow {
  const char* label;
  const char* description;
  bool SettingsForm::*field;
  SettingsMessage (*message)(bool on);
  const char* id;  // the switch's widget id
};

// The text a number parses to as a whole, or nothing.
std::optional<double> parse_number(std::string_view text);
// What the slider sends for `value`: whole numbers (below 0 as 0) or one decimal.
std::string slider_text(double value, int decimals);
// The read-out: the parsed value or the fallback, unclamped, with its unit ("700px").
std::string read_out(const SliderRow& row, const SettingsForm& form);
// Where the slider sits: the parsed value or the fallback, clamped to the range.
double slider_position(const SliderRow& row, const SettingsForm& form);

SettingsElement slider_row(const SliderRow& row, const SettingsForm& form);
SettingsElement toggle_row(const ToggleRow& row, const SettingsForm& form);
SettingsElement choice_row(const char* label, std::vector<std::string> options, std::string selected,
                           SettingsMessage (*message)(std::string option), const char* id);
SettingsElement sub_heading(const char* title);
// The header button and, while open, the rows in their frame.
SettingsElement section(const std::string& title, bool expanded, std::vector<SettingsElement> rows);

// Widget ids, for tests and for finding controls on screen.
std::string section_id(std::string_view title);

}  // namespace tessaron::settings

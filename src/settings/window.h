#pragma once
// The settings window as one part of the program: the attributes it opens
// with, its title, what it shows and the events it listens to.

#include <filesystem>
#include <optional>

#include "core/rgba_image.h"
#include "settings/state.h"
#include "ui/subscription.h"

namespace tessaron::settings {

inline constexpr const char* kSettingsTitle = "Tessaron Settings";

// A normal decorated 480 x 620 window centred on the screen.
ui::WindowSettings settings_window_settings(std::optional<RgbaImage> icon, float scale = 1);

// The open window's content; "Loading..." should a frame be asked for before the form exists.
SettingsElement view(const SettingsState& state);

// Window-closed events always; key presses (lone modifiers dropped) only while
// a hotkey is being recorded, each turned into the combination it names.
ui::Subscription<SettingsMessage> subscription(const SettingsState& state);

// The version line, and the logo from "tessaron_logo.png" in `program_directory` when it exists.
ProgramFacts program_facts(const std::filesystem::path& program_directory);

}  // namespace tessaron::settings

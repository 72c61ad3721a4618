#pragma once
// The settings window plugged into the shelf: the handler of its messages and
// its view, handed to the shelf through ShelfServices::settings and
// shelf::program, so the shelf itself does not depend on this module.

#include <filesystem>

#include "settings/view.h"
#include "shelf/view.h"

namespace tessaron::settings {

// settings_update, as the shelf's settings handler.
shelf::SettingsHandler handler();
// settings_view over `facts`, as the shelf's settings view.
shelf::SettingsView view_hook(ProgramFacts facts);
// The version line, and the logo from "tessaron_logo.png" in `program_directory` when it exists.
ProgramFacts program_facts(const std::filesystem::path& program_directory);

}  // namespace tessaron::settings

#pragma once
// What the settings window asks of the world outside its state: stores into
// the cells the worker and the drag module read, the write of config.toml and
// the entry that starts the program with Windows. Each travels as a value in
// a ui::Perform, so tests read what the update asked for without running it.
// A new dock edge or monitor is stored with the shelf's own effects
// (shelf/effects.h), which the drag's snap stores too.

#include <filesystem>
#include <variant>

#include "config/settings_form.h"

namespace tessaron::settings {

// The worker's auto-hide flag.
struct StoreAutoHide {
  bool on = false;
  friend bool operator==(const StoreAutoHide&, const StoreAutoHide&) = default;
};
// The worker's icon-only flag.
struct StoreIconOnly {
  bool on = false;
  friend bool operator==(const StoreIconOnly&, const StoreIconOnly&) = default;
};
// The drag module's icon-only flag, which sizes the bar after a snap.
struct SetDragIconOnly {
  bool on = false;
  friend bool operator==(const SetDragIconOnly&, const SetDragIconOnly&) = default;
};
// config.toml in `directory`, written whole from `form`; answers ConfigWritten.
struct WriteConfig {
  std::filesystem::path directory;
  SettingsForm form;
  friend bool operator==(const WriteConfig&, const WriteConfig&) = default;
};
// The current user's entry that starts the program with Windows: set or removed.
struct SetLaunchAtStartup {
  bool enabled = false;
  friend bool operator==(const SetLaunchAtStartup&, const SetLaunchAtStartup&) = default;
};

// Start-up's problems with config.toml are gone once a Save has replaced the file.
struct ForgetConfigProblems {
  friend bool operator==(const ForgetConfigProblems&, const ForgetConfigProblems&) = default;
};

using SettingsEffect = std::variant<StoreAutoHide, StoreIconOnly, SetDragIconOnly, WriteConfig, SetLaunchAtStartup,
                                    ForgetConfigProblems>;

}  // namespace tessaron::settings

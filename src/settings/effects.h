#pragma once
// What the settings window asks of the world outside its state: the read it
// opens with, the write of config.toml, the entry that starts the program
// with Windows, the problems a Save clears and what the worker is told. Each
// travels as a value in a ui::Perform, so tests read what the update asked
// for without running it.

#include <filesystem>
#include <variant>

#include "config/settings_form.h"
#include "settings/state.h"

namespace tessaron::settings {

// The window's icon file, start-up's problems and the monitors; answers InputsRead.
struct ReadInputs {
  std::filesystem::path icon;
  friend bool operator==(const ReadInputs&, const ReadInputs&) = default;
};
// config.toml in `directory`, written whole from `form`; answers ConfigWritten.
struct WriteConfig {
  std::filesystem::path directory;
  SettingsForm form;
  std::shared_ptr<ConfigRecord> record{};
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

// A command on the worker's channel; a worker that is gone does not hear it.
struct TellWorker {
  WorkerCommand command;
  friend bool operator==(const TellWorker&, const TellWorker&) = default;
};

// The display monitors again, after they changed; answers MonitorsRead.
struct ReadMonitors {
  friend bool operator==(const ReadMonitors&, const ReadMonitors&) = default;
};

using SettingsEffect =
    std::variant<ReadInputs, WriteConfig, SetLaunchAtStartup, ForgetConfigProblems, TellWorker, ReadMonitors>;

// A problem with config.toml, which a Save replaces.
bool about_config(const FileProblem& problem);

SettingsTask read_inputs(const SettingsState& state, Opening opening);
SettingsTask write_config(const SettingsState& state, const SettingsForm& form);
SettingsTask set_launch_at_startup(const SettingsState& state, bool enabled);
SettingsTask forget_config_problems(const SettingsState& state);
SettingsTask tell_worker(const SettingsState& state, const WorkerCommand& command);
SettingsTask read_monitors(const SettingsState& state);

}  // namespace tessaron::settings

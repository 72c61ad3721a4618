#include "settings/effects.h"

#include <utility>
#include <vector>

#include "config/config_writer.h"
#include "core/log.h"
#include "desktop/monitors.h"
#include "ui/png_decode.h"

namespace tessaron::settings {
namespace {

// One effect for the runtime: `run` carries it out when the update has returned.
template <class F>
SettingsTask effect(SettingsEffect what, F run) {
  return ui::perform<SettingsMessage>(std::move(what), std::move(run));
}
std::optional<SettingsMessage> no_answer() { return std::nullopt; }

}  // namespace

bool about_config(const FileProblem& problem) { return problem.file == "config.toml"; }

SettingsTask read_inputs(const SettingsState& state, Opening opening) {
  ReadInputs read{state.services.program_directory / "icon.png"};
  return effect(
      read, [shared = state.services.shared, monitors = state.services.monitors, read, opening = std::move(opening)] {
        InputsRead found{opening, ui::load_png(read.icon), {}, {}};
        // Start-up's problems are known by now: the worker adds the hotkeys' before the tray exists.
        if (shared) found.problems = shared->problems.load().value_or(std::vector<FileProblem>{});
        if (monitors) found.monitors = enumerate_monitors(*monitors);
        return std::optional<SettingsMessage>(std::move(found));
      });
}

SettingsTask read_monitors(const SettingsState& state) {
  return effect(ReadMonitors{}, [monitors = state.services.monitors]() -> std::optional<SettingsMessage> {
    if (!monitors) return std::nullopt;
    return SettingsMessage(MonitorsRead{enumerate_monitors(*monitors)});
  });
}

SettingsTask write_config(const SettingsState& state, const SettingsForm& form) {
  WriteConfig write{state.services.program_directory, form, state.services.config_record};
  return effect(write, [write] {
    // save_config_in logs "Config saved" or "Failed to save config".
    const auto saved = save_config_in(write.directory, write.form, real_file_system(), write.record.get());
    return std::optional<SettingsMessage>(
        ConfigWritten{saved.ok(), write.form.auto_start, saved.ok() && saved->kept_edited_copy});
  });
}

SettingsTask set_launch_at_startup(const SettingsState& state, bool enabled) {
  return effect(SetLaunchAtStartup{enabled}, [apply = state.services.launch_at_startup, enabled] {
    if (!apply) return no_answer();
    // The file is already written: a failure here is reported, not turned into a failed Save.
    const Status done = apply(enabled);
    if (!done.ok()) log::error(log::kCore, "Failed to update launch at startup", {{"e", done.error()}});
    return no_answer();
  });
}

SettingsTask forget_config_problems(const SettingsState& state) {
  return effect(ForgetConfigProblems{}, [shared = state.services.shared] {
    if (shared) shared->problems.modify([](std::vector<FileProblem>& all) { std::erase_if(all, about_config); });
    return no_answer();
  });
}

SettingsTask tell_worker(const SettingsState& state, const WorkerCommand& command) {
  return effect(TellWorker{command}, [sender = state.services.worker_commands, command] {
    if (sender) sender->send(command);
    return no_answer();
  });
}

}  // namespace tessaron::settings

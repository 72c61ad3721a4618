#pragma once
// The settings window's state, owned beside the shelf's by whoever runs both:
// the form while the window is open, and what the window reaches outside itself.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "config/settings_form.h"
#include "core/channel.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/result.h"
#include "core/shared_state.h"
#include "platform/keyboard_layout.h"
#include "platform/monitor_system.h"
#include "settings/messages.h"
#include "settings/view.h"
#include "ui/task.h"
#include "ui/window.h"

namespace tessaron::settings {

using SettingsTask = ui::Task<SettingsMessage>;

// What the window reaches outside itself, injectable for tests.
struct SettingsServices {
  // Where config.toml and "icon.png" are.
  std::filesystem::path program_directory = ".";
  // What config.toml held when last read or written, so a Save keeps an edit made since.
  std::shared_ptr<ConfigRecord> config_record;
  // Start-up's problems, which the window lists and a Save clears.
  std::shared_ptr<SharedState> shared;
  // The display monitors, for the monitor choice; none: the shelf's own
  // monitor is the only one.
  std::shared_ptr<MonitorSystem> monitors;
  // Sets (true) or removes (false) the current user's entry that starts the
  // program with Windows; called after a successful Save. Empty: nothing is done.
  std::function<Status(bool enabled)> launch_at_startup;
  // The version line and the logo, read once when the program starts.
  ProgramFacts facts;
  // The keyboard layouts a recorded Ctrl+Alt combination is checked against;
  // none: only F12 is refused.
  std::shared_ptr<KeyboardLayouts> keyboard;
  // The worker, told while a hotkey row records; none: no one is told.
  std::optional<Sender<WorkerCommand>> worker_commands;
};

// The open window.
struct SettingsWindow {
  ui::WindowId id;
  SettingsForm form;
  std::uint32_t monitor_count = 0;
  // The display monitors, sorted, as they were when the window opened: the
  // monitor choice picks from them (empty: the shelf's own is the only one).
  std::vector<MonitorInfo> monitors;
};

struct SettingsState {
  std::optional<SettingsWindow> window;
  SettingsServices services;

  bool shows(ui::WindowId id) const { return window && window->id == id; }
};

}  // namespace tessaron::settings

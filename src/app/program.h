#pragma once
// The program's windows as one toolkit program: the shelf and its settings
// window, each with a state of its own. This is the only place that knows
// both: the shelf's request for the settings window becomes the window's
// opening, and the window's requests (AskShelf) become shelf messages, so
// neither writes the other's state.

#include <string>
#include <variant>

#include "settings/state.h"
#include "shelf/program.h"
#include "ui/runtime.h"

namespace tessaron::app {

struct ProgramState {
  shelf::ShelfState shelf;
  settings::SettingsState settings;
};

using ProgramMessage = std::variant<shelf::ShelfMessage, settings::SettingsMessage>;
using ProgramTask = ui::Task<ProgramMessage>;

ProgramTask update(ProgramState& state, ProgramMessage message);
ui::Element<ProgramMessage> view(const ProgramState& state, ui::WindowId window);
std::string title(const ProgramState& state, ui::WindowId window);
ui::Subscription<ProgramMessage> subscription(const ProgramState& state);

ui::Program<ProgramState, ProgramMessage> program();

struct Boot {
  ProgramState state;
  // The shelf's boot: opens the shelf window and asks for its native handle.
  ProgramTask task;
};
Boot boot(shelf::ShelfParams params, shelf::ShelfServices shelf_services, settings::SettingsServices settings_services);

}  // namespace tessaron::app

#pragma once
// A shelf state with the settings window open, and running a task's effects.

#include <optional>
#include <vector>

#include "config/settings_form.h"
#include "settings/effects.h"
#include "shelf_fixture.h"
#include "ui/task.h"

namespace tessaron::settings::testing {

using shelf::ShelfMessage;
using shelf::ShelfState;
using shelf::ShelfTask;

class SettingsFixture : public shelf::testing::ShelfFixture {
 protected:
  // A shelf on `monitor` with the settings window open on its configuration.
  ShelfState open_state(AppConfig config = {}, Rect monitor = shelf::testing::kFullHd) {
    ShelfState state = make_state(std::move(config), monitor);
    state.monitor_height = static_cast<float>(monitor.height);
    state.settings_window = ui::WindowId::unique();
    state.settings = make_settings_form(state.config);
    return state;
  }
};

inline std::vector<SettingsEffect> effects(const ShelfTask& task) { return ui::effects_of<SettingsEffect>(task); }

// Runs every effect of `task` as the runtime would and returns their answers.
inline std::vector<ShelfMessage> run_effects(const ShelfTask& task) {
  std::vector<ShelfMessage> answers;
  for (const auto& action : task.actions()) {
    if (const auto* p = std::get_if<ui::Perform>(&action)) {
      if (auto answer = p->run()) answers.push_back(std::any_cast<ShelfMessage>(*answer));
    }
  }
  return answers;
}

}  // namespace tessaron::settings::testing

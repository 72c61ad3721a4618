#pragma once
// A settings state, closed or open on a configuration, wired to the shelf
// fixture's scratch folder and shared cells, and reading a task as data.

#include <chrono>
#include <optional>
#include <vector>

#include "config/settings_form.h"
#include "settings/effects.h"
#include "settings/state.h"
#include "shelf_fixture.h"
#include "ui/task.h"

namespace tessaron::settings::testing {

class SettingsFixture : public shelf::testing::ShelfFixture {
 protected:
  SettingsState closed_state() {
    SettingsState state;
    state.services.program_directory = dir_;
    state.services.shared = shared_;
    return state;
  }
  // The window open with a form of `config`, as the opening read left it.
  SettingsState open_state(AppConfig config = {}, std::uint32_t monitor_count = 1,
                           std::vector<MonitorInfo> monitors = {}) {
    SettingsState state = closed_state();
    state.window =
        SettingsWindow{ui::WindowId::unique(), make_settings_form(config), monitor_count, std::move(monitors)};
    return state;
  }
  static SettingsForm& form(SettingsState& state) { return state.window->form; }
};

inline std::vector<SettingsEffect> effects(const SettingsTask& task) { return ui::effects_of<SettingsEffect>(task); }

// Runs every effect of `task` as the runtime would and returns their answers.
inline std::vector<SettingsMessage> run_effects(const SettingsTask& task) {
  std::vector<SettingsMessage> answers;
  for (const auto& action : task.actions()) {
    if (const auto* p = std::get_if<ui::Perform>(&action)) {
      if (auto answer = p->run()) answers.push_back(std::any_cast<SettingsMessage>(*answer));
    }
  }
  return answers;
}

// When the runtime hands the task's follow-ups over, in these tests.
inline constexpr ui::Instant kHandedOver = ui::Instant{} + std::chrono::hours(3);

// What the task asks of the shelf, in order, as update gets it at kHandedOver.
inline std::vector<AskShelf> asked(const SettingsTask& task) {
  std::vector<AskShelf> found;
  for (const auto& action : task.actions()) {
    if (const auto* e = std::get_if<ui::EmitMessage>(&action)) {
      const auto message = std::any_cast<SettingsMessage>(ui::made_at(e->message, kHandedOver));
      if (const auto* ask = std::get_if<AskShelf>(&message)) found.push_back(*ask);
    }
  }
  return found;
}

// A placement change asked for at kHandedOver.
inline AskShelf placement(shelf::PlacementChange change) {
  return AskShelf{shelf::ChangePlacement{std::move(change), kHandedOver}};
}

}  // namespace tessaron::settings::testing

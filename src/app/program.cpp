/*
 * Routes each message to the window it belongs to and lifts both windows' tasks, views and
 * subscriptions into one message type. update unpacks the variant, lets the shelf's or the
 * settings window's own update change its state, and maps the returned task back through
 * from_shelf or from_settings, so its results come round to update again. SettingsRequested and
 * MonitorsRead are picked out on the way, because they concern the settings window.
 */
#include "app/program.h"

#include "shelf/shelf_window.h"

#include <utility>

#include "settings/update.h"
#include "settings/window.h"
#include "shelf/update.h"

namespace tessaron::app {
namespace {

ProgramMessage from_shelf(shelf::ShelfMessage message) { return ProgramMessage(std::move(message)); }

// What the settings window asks of the shelf is delivered to the shelf.
ProgramMessage from_settings(settings::SettingsMessage message) {
  // An AskShelf is rewrapped here, before it becomes a settings message, so update sees it as a
  // shelf message and settings::update is not called for it.
  if (auto* ask = std::get_if<settings::AskShelf>(&message)) {
    return std::visit([](auto& request) { return ProgramMessage(shelf::ShelfMessage(std::move(request))); },
                      ask->request);
  }
  return ProgramMessage(std::move(message));
}

settings::Opening opening(const shelf::ShelfState& shelf) {
  return {shelf.config, shelf.monitor_count, shelf.monitor, shelf.scale};
}

}  // namespace

ProgramTask update(ProgramState& state, ProgramMessage message) {
  if (auto* to_settings = std::get_if<settings::SettingsMessage>(&message)) {
    return settings::update(state.settings, std::move(*to_settings)).map(from_settings);
  }
  auto& to_shelf = std::get<shelf::ShelfMessage>(message);
  // Handled without calling shelf::update: the request changes only the settings state, which is
  // given the shelf's values as they stand now.
  if (std::holds_alternative<shelf::SettingsRequested>(to_shelf)) {
    return settings::update(state.settings, settings::OpenRequested{opening(state.shelf)}).map(from_settings);
  }
  if (const auto* read = std::get_if<shelf::MonitorsRead>(&to_shelf)) {
    // The monitors the shelf read after a change are the settings window's choices too.
    auto listed = settings::update(state.settings, settings::MonitorsRead{read->monitors}).map(from_settings);
    // read points into to_shelf, so the settings window must have taken its copy of the monitors
    // before this line moves the message away.
    return ProgramTask::batch({shelf::update(state.shelf, std::move(to_shelf)).map(from_shelf), std::move(listed)});
  }
  return shelf::update(state.shelf, std::move(to_shelf)).map(from_shelf);
}

ui::Element<ProgramMessage> view(const ProgramState& state, ui::WindowId window) {
  // A window the settings state does not claim falls through to the shelf; title makes the same
  // choice, so both must agree.
  if (state.settings.shows(window)) return settings::view(state.settings).map(from_settings);
  return shelf::view(state.shelf, window).map(from_shelf);
}

std::string title(const ProgramState& state, ui::WindowId window) {
  if (state.settings.shows(window)) return settings::kSettingsTitle;
  return shelf::window_title(state.shelf, window);
}

ui::Subscription<ProgramMessage> subscription(const ProgramState& state) {
  std::vector<ui::Subscription<ProgramMessage>> sources;
  sources.push_back(shelf::subscription(state.shelf).map(from_shelf));
  sources.push_back(settings::subscription(state.settings).map(from_settings));
  return ui::Subscription<ProgramMessage>::batch(std::move(sources));
}

ui::Program<ProgramState, ProgramMessage> program() {
  ui::Program<ProgramState, ProgramMessage> p;
  p.update = update;
  p.view = view;
  p.title = title;
  p.subscription = subscription;
  return p;
}

Boot boot(shelf::ShelfParams params, shelf::ShelfServices shelf_services,
          settings::SettingsServices settings_services) {
  shelf::Boot booted = shelf::boot(std::move(params), std::move(shelf_services));
  // The settings state starts with no window value, only its services, and the shelf's task is the
  // only one to run at boot.
  return {ProgramState{std::move(booted.state), settings::SettingsState{std::nullopt, std::move(settings_services)}},
          std::move(booted.task).map(from_shelf)};
}

}  // namespace tessaron::app

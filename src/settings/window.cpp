/*
 * Connects the settings window to the program's state and events. view and subscription only read
 * the state, and both depend on whether state.window is set. subscription works out its sources
 * afresh on each call, so opening the window or starting to record a hotkey changes what is
 * listened to.
 */
#include "settings/window.h"

#include <utility>
#include <vector>

#include "settings/build_info.h"
#include "settings/update.h"
#include "ui/png_decode.h"

namespace tessaron::settings {

ui::WindowSettings settings_window_settings(std::optional<RgbaImage> icon, float scale) {
  ui::WindowSettings s;
  s.position = ui::WindowPosition::centered();
  // At a scale of 1.5 the window is 720 by 930.
  s.size = {480 * scale, 620 * scale};
  s.scale = scale;
  s.visible = true;
  s.resizable = true;
  s.decorations = true;
  s.transparent = false;
  s.level = ui::WindowLevel::Normal;
  s.icon = std::move(icon);
  s.accepts_file_drops = true;
  s.shown_in_taskbar = true;
  s.shadow = false;
  s.close_on_request = true;
  return s;
}

SettingsElement view(const SettingsState& state) {
  if (!state.window) return ui::text("Loading...").size(16);
  return settings_view(state.window->form, monitor_list(state.window->monitor_count, state.window->monitors),
                       state.services.facts);
}

ui::Subscription<SettingsMessage> subscription(const SettingsState& state) {
  std::vector<ui::Subscription<SettingsMessage>> sources{
      ui::window_closed([](ui::WindowId id) { return SettingsMessage(WindowClosed{id}); })};
  if (state.window) {
    // The handler holds a copy of the window id, not a reference to the state, since it outlives
    // this call. A scale change is passed on only for this window, a display change whatever
    // window it names.
    sources.push_back(ui::system_changes(
        [window = state.window->id](const ui::SystemChange& change) -> std::optional<SettingsMessage> {
          if (change.kind == ui::SystemChange::Kind::Displays) return SettingsMessage(DisplaysChanged{});
          if (change.kind == ui::SystemChange::Kind::Scale && change.window == window) {
            return SettingsMessage(WindowRescaled{change.suggested});
          }
          return std::nullopt;
        }));
  }
  if (state.window && state.window->form.recording) {
    sources.push_back(ui::key_presses(
        [](const ui::KeyPress& press) -> std::optional<SettingsMessage> {
          auto combo = hotkey_text(press.key, press.modifiers);
          // A press that names no combination, such as a plain K, sends no message from here, so
          // it can't end up as the hotkey.
          if (!combo) return std::nullopt;
          return SettingsMessage(HotkeyCaptured{std::move(*combo)});
        },
        ui::KeyFilter::IgnoreLoneModifiers));
  }
  return ui::Subscription<SettingsMessage>::batch(std::move(sources));
}

ProgramFacts program_facts(const std::filesystem::path& program_directory) {
  // Read once: the view is drawn often and must not touch the disk.
  return {version_line(), ui::load_png(program_directory / "tessaron_logo.png")};
}

}  // namespace tessaron::settings

#include "settings/update.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <type_traits>
#include <utility>

#include "config/config_writer.h"
#include "config/dock.h"
#include "core/log.h"
#include "core/unicode_text.h"
#include "desktop/monitors.h"
#include "settings/effects.h"
#include "shelf/effects.h"
#include "shelf/animation.h"
#include "shelf/geometry.h"

namespace tessaron::settings {
namespace {

using shelf::ShelfMessage;
using shelf::ShelfState;
using shelf::ShelfTask;

inline constexpr float kIconOnlyAnimationBaseMs = 200;

// One effect for the runtime: `run` carries it out when the update has returned.
template <class F>
ShelfTask effect(SettingsEffect what, F run) {
  return ui::perform<ShelfMessage>(std::move(what), std::move(run));
}
std::optional<ShelfMessage> no_answer() { return std::nullopt; }

ShelfTask store_auto_hide(const ShelfState& state, bool on) {
  return effect(StoreAutoHide{on}, [shared = state.shared, on] {
    if (shared) shared->auto_hide.store(on);
    return no_answer();
  });
}

ShelfTask store_icon_only(const ShelfState& state, bool on) {
  return ShelfTask::batch({effect(StoreIconOnly{on},
                                  [shared = state.shared, on] {
                                    if (shared) shared->icon_only.store(on);
                                    return no_answer();
                                  }),
                           effect(SetDragIconOnly{on}, [drag = state.services.drag, on] {
                             if (drag) drag->set_icon_only(on);
                             return no_answer();
                           })});
}

ShelfTask write_config(const ShelfState& state, const SettingsForm& form) {
  WriteConfig write{state.services.program_directory, form};
  return effect(write, [write] {
    // save_config_in logs "Config saved" or "Failed to save config".
    const Status saved = save_config_in(write.directory, write.form);
    return std::optional<ShelfMessage>(shelf::Settings{shelf::ConfigWritten{saved.ok(), write.form.auto_start}});
  });
}

ShelfTask set_launch_at_startup(const ShelfState& state, bool enabled) {
  return effect(SetLaunchAtStartup{enabled}, [apply = state.services.launch_at_startup, enabled] {
    if (!apply) return no_answer();
    // The file is already written: a failure here is reported, not turned into a failed Save.
    const Status done = apply(enabled);
    if (!done.ok()) log::error(log::kCore, "Failed to update launch at startup", {{"e", done.error()}});
    return no_answer();
  });
}

// 50 in icon-only mode, else the running shelf width.
float running_thickness(const ShelfState& state) { return shelf::thickness(state.geometry()); }

// The docked size for thickness t on the current monitor and edge.
ui::Size docked_with(const ShelfState& state, float t) {
  const auto& m = state.monitor;
  if (state.dock == DockPosition::Top) return {static_cast<float>(m.width), t};
  return {t, static_cast<float>(m.height)};
}

// The monitors read when the window opened; without them, the shelf's own.
std::vector<MonitorInfo> monitors_of(const ShelfState& state) {
  if (!state.monitors.empty()) return state.monitors;
  return {MonitorInfo{0, state.monitor.x, state.monitor.y, state.monitor.width, state.monitor.height}};
}

// --- The four settings that act at once ----------------------------------

ShelfTask shelf_width_changed(ShelfState& state, SettingsForm& form, std::string value) {
  form.shelf_width = std::move(value);
  form.dirty = true;
  const auto width = parse_u32(form.shelf_width);
  // A preview only: the running configuration keeps its width until the next start.
  if (!width || *width < 40 || *width > 600) return {};
  return ui::window::resize(state.shelf_window, docked_with(state, static_cast<float>(*width)));
}

ShelfTask auto_hide_toggled(ShelfState& state, SettingsForm& form, bool on) {
  state.config.auto_hide = on;
  state.revealed = !on;
  form.auto_hide = on;
  form.dirty = true;
  const auto g = state.geometry();
  const ui::Point to = on ? shelf::hidden_position(g) : shelf::shown_position(g);
  return ShelfTask::batch({store_auto_hide(state, on), ui::window::move_to(state.shelf_window, to)});
}

ShelfTask dock_edge_selected(ShelfState& state, SettingsForm& form, std::string value) {
  const std::string lower = text::to_lower(value);
  state.dock = parse_dock_position(lower);
  state.config.dock_position = lower;
  form.dock_position = std::move(value);
  form.dirty = true;
  const float t = running_thickness(state);
  const auto& m = state.monitor;
  const float x = state.dock == DockPosition::Right ? static_cast<float>(m.x + m.width) - t : static_cast<float>(m.x);
  return ShelfTask::batch({shelf::store_dock(state), ui::window::resize(state.shelf_window, docked_with(state, t)),
                           ui::window::move_to(state.shelf_window, {x, static_cast<float>(m.y)})});
}

ShelfTask monitor_selected(ShelfState& state, SettingsForm& form, const std::string& value) {
  const bool span = value == "All monitors";
  std::uint32_t index = 0;
  Rect rect;
  const auto monitors = monitors_of(state);
  if (span) {
    // Spanning works only at the top; elsewhere the shelf docks to monitor 0.
    rect = (state.dock == DockPosition::Top ? spanned_monitor(monitors) : monitor_by_index(monitors, 0)).rect();
  } else {
    std::string_view number = value;
    if (number.starts_with("Monitor ")) number.remove_prefix(8);
    index = parse_u32(number).value_or(0);
    rect = monitor_by_index(monitors, index).rect();
  }
  state.config.monitor = index;
  state.config.span_monitors = span;
  state.monitor = rect;
  state.monitor_height = static_cast<float>(rect.height);
  form.monitor = std::to_string(index);
  form.span_monitors = span;
  form.dirty = true;
  return ShelfTask::batch({shelf::store_monitor(state),
                           ui::window::resize(state.shelf_window, docked_with(state, running_thickness(state))),
                           ui::window::move_to(state.shelf_window, shelf::shown_position(state.geometry()))});
}

ShelfTask icon_only_toggled(ShelfState& state, SettingsForm& form, bool on) {
  const float shown_x = shelf::shown_position(state.geometry()).x;  // before the bar changes
  state.config.icon_only_mode = on;
  form.icon_only_mode = on;
  form.dirty = true;
  const auto start = state.now();
  const auto duration = shelf::animation_duration(kIconOnlyAnimationBaseMs, state.config.animation_speed);
  const auto run = [&](float from, float to) {
    return shelf::ShelfAnimation::run(start, duration, from, to, shelf::kEaseSnap);
  };
  const auto& m = state.monitor;
  const auto width = static_cast<float>(state.config.shelf_width);
  const float bar = shelf::kIconOnlyThickness;
  if (state.dock == DockPosition::Top) {
    if (on) {
      const float strip = std::min(std::max(47.0f * static_cast<float>(state.groups.size()) + 12.0f, 60.0f),
                                   static_cast<float>(m.width));
      state.anim_width = run(static_cast<float>(m.width), strip);
      state.anim_height = run(width, bar);
      state.anim_x = run(shown_x, static_cast<float>(m.x) + (static_cast<float>(m.width) - strip) / 2);
    } else {
      state.anim_height = run(bar, width);
    }
  } else {
    state.anim_width = on ? run(width, bar) : run(bar, width);
  }
  // The tick steps the animations; the stores reach the worker and the drag module now.
  return store_icon_only(state, on);
}

// --- Save and close ---------------------------------------------------------

bool about_config(const FileProblem& problem) { return problem.file == "config.toml"; }

ShelfTask forget_config_problems(const ShelfState& state) {
  return effect(ForgetConfigProblems{}, [shared = state.shared] {
    if (shared) shared->problems.modify([](std::vector<FileProblem>& all) { std::erase_if(all, about_config); });
    return no_answer();
  });
}

ShelfTask config_written(const ShelfState& state, SettingsForm& form, const shelf::ConfigWritten& written) {
  if (!written.ok) return {};  // the window keeps its edits and "Save *"
  form.dirty = false;
  form.saved = true;
  // The file now holds the form, which loads: what was wrong with it is gone.
  if (!std::ranges::any_of(form.problems, about_config)) return set_launch_at_startup(state, written.auto_start);
  std::erase_if(form.problems, about_config);
  return ShelfTask::batch({set_launch_at_startup(state, written.auto_start), forget_config_problems(state)});
}

ShelfTask close_clicked(ShelfState& state) {
  if (!state.settings_window) return {};
  const ui::WindowId window = *state.settings_window;
  state.settings_window.reset();
  state.settings.reset();
  return ui::window::close(window);
}

// Stores a text setting and marks the form unsaved.
void edit(SettingsForm& form, std::string SettingsForm::*field, std::string value) {
  form.*field = std::move(value);
  form.dirty = true;
}
void edit(SettingsForm& form, bool SettingsForm::*field, bool on) {
  form.*field = on;
  form.dirty = true;
}

}  // namespace

std::optional<std::uint32_t> parse_u32(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string* hotkey_field(SettingsForm& form, std::string_view action) {
  if (action == "next") return &form.next_group;
  if (action == "prev") return &form.prev_group;
  if (action == "toggle") return &form.toggle_shelf;
  return nullptr;
}

ShelfTask settings_update(ShelfState& state, shelf::SettingsMessage message) {
  if (!state.settings) return {};
  SettingsForm& form = *state.settings;
  using namespace shelf;  // the message records
  if (!std::holds_alternative<CloseClicked>(message)) form.saved = false;
  return std::visit(
      [&](auto&& m) -> ShelfTask {
        using T = std::decay_t<decltype(m)>;
        // Edits of the form only: they take effect after Save and a restart.
        if constexpr (std::is_same_v<T, PollIntervalChanged>) {
          edit(form, &SettingsForm::poll_interval_ms, std::move(m.value));
        } else if constexpr (std::is_same_v<T, FullscreenRulesChanged>) {
          edit(form, &SettingsForm::fullscreen_rules, std::move(m.value));
        } else if constexpr (std::is_same_v<T, AutoHideEdgeChanged>) {
          edit(form, &SettingsForm::auto_hide_edge_px, std::move(m.value));
        } else if constexpr (std::is_same_v<T, AnimationSpeedChanged>) {
          edit(form, &SettingsForm::animation_speed, std::move(m.value));
        } else if constexpr (std::is_same_v<T, CardOpacityChanged>) {
          edit(form, &SettingsForm::card_opacity, std::move(m.value));
        } else if constexpr (std::is_same_v<T, BorderRadiusChanged>) {
          edit(form, &SettingsForm::border_radius, std::move(m.value));
        } else if constexpr (std::is_same_v<T, AccentColorSelected>) {
          edit(form, &SettingsForm::accent_color, std::move(m.value));
        } else if constexpr (std::is_same_v<T, SlotHeightChanged>) {
          edit(form, &SettingsForm::collapsed_slot_height, std::move(m.value));
        } else if constexpr (std::is_same_v<T, IconSizeChanged>) {
          edit(form, &SettingsForm::icon_size, std::move(m.value));
        } else if constexpr (std::is_same_v<T, TitleLengthChanged>) {
          edit(form, &SettingsForm::title_max_length, std::move(m.value));
        } else if constexpr (std::is_same_v<T, SnapThresholdChanged>) {
          edit(form, &SettingsForm::snap_threshold, std::move(m.value));
        } else if constexpr (std::is_same_v<T, SnapZoneThicknessChanged>) {
          edit(form, &SettingsForm::snap_zone_thickness, std::move(m.value));
        } else if constexpr (std::is_same_v<T, ThumbnailRefreshChanged>) {
          edit(form, &SettingsForm::thumbnail_refresh_ms, std::move(m.value));
        } else if constexpr (std::is_same_v<T, ThumbnailWidthChanged>) {
          edit(form, &SettingsForm::thumbnail_width, std::move(m.value));
        } else if constexpr (std::is_same_v<T, GrabHandleHeightChanged>) {
          edit(form, &SettingsForm::grab_handle_height, std::move(m.value));
        } else if constexpr (std::is_same_v<T, AutoStartToggled>) {
          edit(form, &SettingsForm::auto_start, m.on);
        } else if constexpr (std::is_same_v<T, ActivityDotsToggled>) {
          edit(form, &SettingsForm::show_activity_dots, m.on);
        } else if constexpr (std::is_same_v<T, WindowCountToggled>) {
          edit(form, &SettingsForm::show_window_count, m.on);
        } else if constexpr (std::is_same_v<T, UnreadDotsToggled>) {
          edit(form, &SettingsForm::show_unread_dots, m.on);
          // The running shelf follows these at once.
        } else if constexpr (std::is_same_v<T, ShelfWidthChanged>) {
          return shelf_width_changed(state, form, std::move(m.value));
        } else if constexpr (std::is_same_v<T, AutoHideToggled>) {
          return auto_hide_toggled(state, form, m.on);
        } else if constexpr (std::is_same_v<T, DockEdgeSelected>) {
          return dock_edge_selected(state, form, std::move(m.value));
        } else if constexpr (std::is_same_v<T, MonitorSelected>) {
          return monitor_selected(state, form, m.value);
        } else if constexpr (std::is_same_v<T, IconOnlyToggled>) {
          return icon_only_toggled(state, form, m.on);
          // The recorder and the sections: no edit of a setting.
        } else if constexpr (std::is_same_v<T, RecordHotkey>) {
          if (m.action.empty()) {
            form.recording.reset();
          } else {
            form.recording = std::move(m.action);
          }
        } else if constexpr (std::is_same_v<T, HotkeyCaptured>) {
          if (form.recording) {
            if (std::string* field = hotkey_field(form, *form.recording)) {
              *field = std::move(m.combo);
              form.dirty = true;
            }
          }
          form.recording.reset();
        } else if constexpr (std::is_same_v<T, ToggleSection>) {
          if (!form.expanded_sections.erase(m.title)) form.expanded_sections.insert(std::move(m.title));
        } else if constexpr (std::is_same_v<T, SaveClicked>) {
          return write_config(state, form);
        } else if constexpr (std::is_same_v<T, ConfigWritten>) {
          return config_written(state, form, m);
        } else {
          static_assert(std::is_same_v<T, CloseClicked>);
          return close_clicked(state);
        }
        return {};
      },
      std::move(message));
}

}  // namespace tessaron::settings

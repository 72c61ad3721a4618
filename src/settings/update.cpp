/*
 * Applies the settings window's messages to its state and returns the tasks that follow from them.
 * A message passes `update`, which watches for a change in hotkey recording, then `window_update`,
 * which handles the window's life and drops what needs a window while none is open, then
 * `form_update` for the controls. A setting's new value goes into the form and marks it dirty;
 * those the running shelf can follow also yield an AskShelf request. Saving and reading run as
 * tasks whose answers, such as ConfigWritten and InputsRead, come back as messages.
 */
#include "settings/update.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <type_traits>
#include <utility>

#include "config/dock.h"
#include "config/hotkeys.h"
#include "core/unicode_text.h"
#include "desktop/hotkey_refusal.h"
#include "settings/effects.h"
#include "settings/view.h"
#include "settings/window.h"

namespace tessaron::settings {
namespace {

SettingsTask ask_shelf(shelf::PreviewWidth request) { return SettingsTask::done(AskShelf{request}); }
// The shelf may glide to its new place, from the instant it is asked.
SettingsTask ask_shelf(shelf::PlacementChange change) {
  // The request is built when the task runs, so it carries that instant and not the one at which
  // the task was created.
  return SettingsTask::done_at([change = std::move(change)](ui::Instant at) {
    return AskShelf{shelf::ChangePlacement{change, at}};
  });
}

// --- Opening and closing ------------------------------------------------------

// The window opens once its icon, start-up's problems and the monitors are read (InputsRead).
SettingsTask open_requested(const SettingsState& state, Opening opening) {
  // An open window is only brought forward: `opening` is dropped and the form keeps its unsaved
  // edits.
  if (state.window) return ui::window::focus(state.window->id);
  return read_inputs(state, std::move(opening));
}

SettingsTask inputs_read(SettingsState& state, InputsRead inputs) {
  // A second request read alongside the first finds the window open.
  if (state.window) return ui::window::focus(state.window->id);
  auto [id, open] = ui::window::open(settings_window_settings(std::move(inputs.icon), inputs.opening.shelf_scale));
  SettingsForm form = make_settings_form(inputs.opening.config);
  form.problems = std::move(inputs.problems);
  // Stored before the open task is returned, since messages for the controls are dropped while
  // `state.window` is empty. The form starts from the configuration in the request, with
  // start-up's problems added.
  state.window = SettingsWindow{id, std::move(form), inputs.opening.monitor_count, std::move(inputs.monitors)};
  return open;
}

SettingsTask close_clicked(SettingsState& state) {
  if (!state.window) return {};
  // The id is copied first, because the reset destroys the window's record along with its form and
  // unsaved edits.
  const ui::WindowId window = state.window->id;
  state.window.reset();
  return ui::window::close(window);
}

// --- The settings that act at once: the shelf follows them --------------------

SettingsTask shelf_width_changed(SettingsForm& form, std::string value) {
  form.shelf_width = std::move(value);
  form.dirty = true;
  // The text is kept as it came even when it gives no preview: "39" or "abc" marks the form dirty
  // and stops at the range test below, while "250" asks the shelf for a width of 250.
  const auto width = parse_u32(form.shelf_width);
  // A preview only: the running configuration keeps its width until the next start.
  if (!width || *width < 40 || *width > 600) return {};
  return ask_shelf(shelf::PreviewWidth{static_cast<float>(*width)});
}

SettingsTask dock_edge_selected(SettingsForm& form, std::string value) {
  // Parsed before the move takes `value` away, and in lower case, while the form keeps the
  // option's own spelling.
  const DockPosition dock = parse_dock_position(text::to_lower(value));
  form.dock_position = std::move(value);
  form.dirty = true;
  return ask_shelf(shelf::PlacementChange{.dock = dock});
}

SettingsTask monitor_selected(const SettingsWindow& window, SettingsForm& form, const std::string& value) {
  const bool span = value == kAllMonitorsOption;
  // Number 0 is used both for all monitors and for an option that does not parse; `span` tells the
  // two apart.
  const MonitorSetting monitor =
      span ? MonitorSetting::numbered(0) : monitor_of_option(value).value_or(MonitorSetting::numbered(0));
  form.monitor = monitor_form_text(monitor);
  form.span_monitors = span;
  form.dirty = true;
  return ask_shelf(shelf::PlacementChange{.monitor = shelf::MonitorChoice{monitor, span, window.monitors}});
}

// This switch and the two after it set their flag for the next Save and send a change that names
// only their own member, so each request carries one setting.
SettingsTask auto_hide_toggled(SettingsForm& form, bool on) {
  form.auto_hide = on;
  form.dirty = true;
  return ask_shelf(shelf::PlacementChange{.auto_hide = on});
}

SettingsTask reserve_edge_toggled(SettingsForm& form, bool on) {
  form.reserve_edge = on;
  form.dirty = true;
  return ask_shelf(shelf::PlacementChange{.reserve_edge = on});
}

SettingsTask icon_only_toggled(SettingsForm& form, bool on) {
  form.icon_only_mode = on;
  form.dirty = true;
  return ask_shelf(shelf::PlacementChange{.icon_only = on});
}

// --- Save ---------------------------------------------------------------------

SettingsTask config_written(const SettingsState& state, SettingsForm& form, const ConfigWritten& written) {
  if (!written.ok) return {};  // the window keeps its edits and "Save *"
  form.dirty = false;
  form.saved = true;
  form.notice = written.kept_edited_copy ? std::string(kKeptEditedCopy) : std::string();
  // The file now holds the form, which loads: what was wrong with it is gone.
  if (!std::ranges::any_of(form.problems, about_config)) return set_launch_at_startup(state, written.auto_start);
  // Erased only after the test above, which would otherwise find nothing and skip
  // `forget_config_problems`. Problems that do not concern the configuration stay listed.
  std::erase_if(form.problems, about_config);
  // The flag that was written is used rather than the form's, which may have been toggled while
  // the write ran.
  return SettingsTask::batch({set_launch_at_startup(state, written.auto_start), forget_config_problems(state)});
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

// The messages of the open window's controls.
SettingsTask form_update(SettingsState& state, SettingsMessage message) {
  // Requires an open window; `window_update` returns earlier when there is none.
  SettingsWindow& window = *state.window;
  SettingsForm& form = window.form;
  // Any message but Close takes back the saved mark, ConfigWritten included: a successful write
  // sets it again in `config_written`, a failed one leaves it off.
  if (!std::holds_alternative<CloseClicked>(message)) form.saved = false;
  // `m` refers to the message moved in here, so the branches may move its strings out. The branch
  // is chosen at compile time for each type, and the static_assert in the last one turns a new
  // message type without a branch of its own into a compile error. Branches that return no task of
  // their own reach the empty one at the end.
  return std::visit(
      [&](auto&& m) -> SettingsTask {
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
          return shelf_width_changed(form, std::move(m.value));
        } else if constexpr (std::is_same_v<T, AutoHideToggled>) {
          return auto_hide_toggled(form, m.on);
        } else if constexpr (std::is_same_v<T, DockEdgeSelected>) {
          return dock_edge_selected(form, std::move(m.value));
        } else if constexpr (std::is_same_v<T, MonitorSelected>) {
          return monitor_selected(window, form, m.value);
        } else if constexpr (std::is_same_v<T, IconOnlyToggled>) {
          return icon_only_toggled(form, m.on);
        } else if constexpr (std::is_same_v<T, ReserveEdgeToggled>) {
          return reserve_edge_toggled(form, m.on);
          // The recorder and the sections: no edit of a setting.
        } else if constexpr (std::is_same_v<T, RecordHotkey>) {
          if (m.action.empty()) {
            form.recording.reset();
          } else {
            form.recording = std::move(m.action);
          }
        } else if constexpr (std::is_same_v<T, HotkeyCaptured>) {
          if (form.recording) {
            // Said at once, rather than as a problem at the next start.
            const auto combo = parse_combo(m.combo);
            // Rewritten by each capture made while recording, so an accepted combination also
            // clears the refusal left by an earlier one.
            form.hotkey_refused =
                combo ? hotkey_refusal(combo->modifiers, combo->key, state.services.keyboard.get()) : std::nullopt;
            // Looked up while `recording` still names the action. An unknown name gives null; that
            // or a refusal leaves the old hotkey and the dirty flag as they were.
            std::string* field = hotkey_field(form, *form.recording);
            if (field && !form.hotkey_refused) {
              *field = std::move(m.combo);
              form.dirty = true;
            }
          }
          // A refused capture ends the recording too; trying again takes another press of Record.
          form.recording.reset();
        } else if constexpr (std::is_same_v<T, ToggleSection>) {
          // `erase` returns how many titles it removed: 0 means the section was closed, so its
          // title is added.
          if (!form.expanded_sections.erase(m.title)) form.expanded_sections.insert(std::move(m.title));
        } else if constexpr (std::is_same_v<T, SaveClicked>) {
          return write_config(state, form);
        } else if constexpr (std::is_same_v<T, ConfigWritten>) {
          return config_written(state, form, m);
        } else if constexpr (std::is_same_v<T, CloseClicked>) {
          // The reset inside destroys what `window` and `form` refer to, so neither may be used
          // after this call.
          return close_clicked(state);
        } else {
          // Handled before the form sees a message.
          static_assert(std::is_same_v<T, OpenRequested> || std::is_same_v<T, InputsRead> ||
                        std::is_same_v<T, WindowClosed> || std::is_same_v<T, AskShelf> ||
                        std::is_same_v<T, WindowRescaled> || std::is_same_v<T, DisplaysChanged> ||
                        std::is_same_v<T, MonitorsRead>);
        }
        return {};
      },
      std::move(message));
}

}  // namespace

// Takes digits only, so "", "-5", " 40" and "12.5" give nothing. Leading zeros are accepted ("007"
// is 7), and a number past 32 bits, such as "4294967296", fails in `from_chars`.
std::optional<std::uint32_t> parse_u32(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The pointer leads into `form` itself, so it is good only while that form lives. Names other than
// these three give null, which callers must check.
std::string* hotkey_field(SettingsForm& form, std::string_view action) {
  if (action == "next") return &form.next_group;
  if (action == "prev") return &form.prev_group;
  if (action == "toggle") return &form.toggle_shelf;
  return nullptr;
}

std::optional<std::string> hotkey_text(const ui::Key& key, const ui::Modifiers& modifiers) {
  std::string name;
  if (key.is_character()) {
    name = text::to_upper(key.character);
  } else {
    switch (key.named) {
      case ui::NamedKey::Enter: name = "Enter"; break;
      case ui::NamedKey::Tab: name = "Tab"; break;
      case ui::NamedKey::Space: name = "Space"; break;
      case ui::NamedKey::ArrowDown: name = "Down"; break;
      case ui::NamedKey::ArrowLeft: name = "Left"; break;
      case ui::NamedKey::ArrowRight: name = "Right"; break;
      case ui::NamedKey::ArrowUp: name = "Up"; break;
      case ui::NamedKey::End: name = "End"; break;
      case ui::NamedKey::Home: name = "Home"; break;
      case ui::NamedKey::PageDown: name = "PageDown"; break;
      case ui::NamedKey::PageUp: name = "PageUp"; break;
      case ui::NamedKey::Backspace: name = "Backspace"; break;
      case ui::NamedKey::Delete: name = "Delete"; break;
      case ui::NamedKey::Escape: name = "Escape"; break;
      default: {
        // Relies on F1 to F12 being consecutive in the enum: F5 lies 4 after F1 and gets "F5". A
        // key outside that range leaves `name` empty.
        const auto f = static_cast<int>(key.named) - static_cast<int>(ui::NamedKey::F1);
        if (f >= 0 && f < 12) name = "F" + std::to_string(f + 1);
        break;
      }
    }
  }
  // A key without a modifier is refused, so a bare K or Enter cannot become a hotkey, nor can a
  // key this function has no name for.
  if (name.empty() || !modifiers.any()) return std::nullopt;
  std::string combo;
  const auto add = [&](std::string_view part) {
    combo += part;
    combo += '+';
  };
  // The order is fixed, whatever order the keys went down in: Shift, Ctrl and F5 held together
  // give "Ctrl+Shift+F5".
  if (modifiers.control) add("Ctrl");
  if (modifiers.alt) add("Alt");
  if (modifiers.shift) add("Shift");
  if (modifiers.logo) add("Win");
  return combo + name;
}

namespace {

bool records_a_hotkey(const SettingsState& state) { return state.window && state.window->form.recording; }

SettingsTask window_update(SettingsState& state, SettingsMessage message) {
  if (auto* open = std::get_if<OpenRequested>(&message)) return open_requested(state, std::move(open->opening));
  if (auto* read = std::get_if<InputsRead>(&message)) return inputs_read(state, std::move(*read));
  if (const auto* closed = std::get_if<WindowClosed>(&message)) {
    // The id is compared because the notice may concern a window that CloseClicked already
    // dropped, with a newer one open since; that one must stay.
    if (state.shows(closed->id)) state.window.reset();
    return {};
  }
  // Goes to the shelf on its way out of the settings window's task; never here.
  if (std::holds_alternative<AskShelf>(message)) return {};
  // An answer that arrives after the window closed, such as a late MonitorsRead, ends here.
  if (!state.window) return {};
  SettingsWindow& window = *state.window;
  if (const auto* rescaled = std::get_if<WindowRescaled>(&message)) {
    return SettingsTask::batch({ui::window::resize(window.id, rescaled->suggested.size()),
                                ui::window::move_to(window.id, rescaled->suggested.position())});
  }
  if (std::holds_alternative<DisplaysChanged>(message)) return read_monitors(state);
  if (auto* read = std::get_if<MonitorsRead>(&message)) {
    // None readable: the list stays as it was.
    if (read->monitors.empty()) return {};
    window.monitor_count = static_cast<std::uint32_t>(read->monitors.size());
    window.monitors = std::move(read->monitors);
    return {};
  }
  return form_update(state, std::move(message));
}

}  // namespace

SettingsTask update(SettingsState& state, SettingsMessage message) {
  // Taken first, because `window_update` can start or end a recording, or destroy the form that
  // holds it. From idle, Record on "next" goes from false to true and sends true; the capture goes
  // back to false and sends false.
  const bool recorded = records_a_hotkey(state);
  SettingsTask task = window_update(state, std::move(message));
  // However a recording starts or ends (Record, a capture, Cancel, the window
  // closed), the worker hears it; moving to another row changes nothing there.
  if (records_a_hotkey(state) != recorded) task.append(tell_worker(state, HotkeyRecording{!recorded}));
  return task;
}

}  // namespace tessaron::settings

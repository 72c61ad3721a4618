/*
 * Builds the settings window as a tree of elements from the form, the monitors and the program
 * facts, keeping no state between calls. settings_view stacks the title, start-up problems,
 * sections, buttons and footer; a section's builder runs just when the form lists that section as
 * expanded. The controls leave the form alone: they hand over a SettingsMessage, and once update()
 * has acted on it the next call shows the result. The numeric rows come from one table addressed
 * by position. The monitor choice works in texts, which monitor_of_option turns back into a
 * setting.
 */
#include "settings/view.h"

#include "config/problems.h"

#include "core/unicode_text.h"
#include "settings/recorder.h"
#include "settings/update.h"

namespace tessaron::settings {
namespace {

using Msg = SettingsMessage;

// Turns a control's text into the message T. An instantiation such as
// text_message<ShelfWidthChanged> is stored in a row as a plain function, so T must be
// constructible from one string in braces and convert to SettingsMessage. Sliders use it too:
// their values travel as text.
template <class T>
Msg text_message(std::string value) {
  return T{std::move(value)};
}
template <class T>
Msg flag_message(bool on) {
  return T{on};
}

// By section: Appearance 0-5, Behavior 6-7, Position & Snapping 8-9, Advanced 10-13.
const std::vector<SliderRow> kSliders{
    {"Shelf width", &SettingsForm::shelf_width, 40, 400, 10, "px", 140, 0, text_message<ShelfWidthChanged>},
    {"Card opacity", &SettingsForm::card_opacity, 0, 100, 5, "%", 35, 0, text_message<CardOpacityChanged>},
    {"Border radius", &SettingsForm::border_radius, 0, 20, 1, "px", 6, 0, text_message<BorderRadiusChanged>},
    {"Slot height", &SettingsForm::collapsed_slot_height, 60, 300, 10, "px", 120, 0, text_message<SlotHeightChanged>},
    {"Icon size", &SettingsForm::icon_size, 12, 48, 2, "px", 24, 0, text_message<IconSizeChanged>},
    {"Title length", &SettingsForm::title_max_length, 6, 50, 1, " chars", 15, 0, text_message<TitleLengthChanged>},
    {"Edge trigger", &SettingsForm::auto_hide_edge_px, 1, 30, 1, "px", 5, 0, text_message<AutoHideEdgeChanged>},
    {"Animation speed", &SettingsForm::animation_speed, 0.3, 3.0, 0.1, "x", 1.0, 1,
     text_message<AnimationSpeedChanged>},
    {"Snap distance", &SettingsForm::snap_threshold, 50, 500, 10, "px", 250, 0, text_message<SnapThresholdChanged>},
    {"Zone width", &SettingsForm::snap_zone_thickness, 10, 100, 5, "px", 40, 0, text_message<SnapZoneThicknessChanged>},
    {"Poll interval", &SettingsForm::poll_interval_ms, 50, 1000, 50, "ms", 250, 0, text_message<PollIntervalChanged>},
    {"Thumb refresh", &SettingsForm::thumbnail_refresh_ms, 1000, 30000, 500, "ms", 5000, 0,
     text_message<ThumbnailRefreshChanged>},
    {"Thumb width", &SettingsForm::thumbnail_width, 120, 480, 20, "px", 240, 0, text_message<ThumbnailWidthChanged>},
    {"Grab handle", &SettingsForm::grab_handle_height, 8, 40, 2, "px", 16, 0, text_message<GrabHandleHeightChanged>},
};

// The index is a position in kSliders and isn't checked. The section builders pass fixed numbers,
// so a row inserted mid-table shifts the later ones: a new row at 6 would take Edge trigger's
// place under Auto-hide, and Grab handle, then at 14, would no longer be shown.
SettingsElement slider(std::size_t index, const SettingsForm& form) { return slider_row(kSliders[index], form); }

std::vector<SettingsElement> appearance(const SettingsForm& form) {
  return {
      slider(0, form),
      toggle_row({"Icon-only mode", "Collapsed groups as small icons", &SettingsForm::icon_only_mode,
                  flag_message<IconOnlyToggled>, "toggle:icon_only_mode"},
                 form),
      choice_row("Accent color", {"Blue", "Purple", "Green", "Orange", "Red", "Gold", "Cyan", "Pink", "White"},
                 form.accent_color, text_message<AccentColorSelected>, "choice:accent_color"),
      slider(1, form),
      slider(2, form),
      slider(3, form),
      slider(4, form),
      slider(5, form),
      sub_heading("Indicators"),
      toggle_row({"Activity dots", "Green/yellow dots for recent window changes", &SettingsForm::show_activity_dots,
                  flag_message<ActivityDotsToggled>, "toggle:show_activity_dots"},
                 form),
      toggle_row({"Window count", "Show count badges on collapsed groups", &SettingsForm::show_window_count,
                  flag_message<WindowCountToggled>, "toggle:show_window_count"},
                 form),
      toggle_row({"Unread dots", "Orange dot when background group has changes", &SettingsForm::show_unread_dots,
                  flag_message<UnreadDotsToggled>, "toggle:show_unread_dots"},
                 form),
  };
}

std::vector<SettingsElement> behavior(const SettingsForm& form) {
  // Edge trigger (slider 6) stays listed even with Auto-hide off: no row here depends on another's
  // value.
  return {
      toggle_row({"Auto-hide", "Hide shelf when cursor moves away", &SettingsForm::auto_hide,
                  flag_message<AutoHideToggled>, "toggle:auto_hide"},
                 form),
      slider(6, form),
      toggle_row({"Launch at startup", "Start Tessaron with Windows", &SettingsForm::auto_start,
                  flag_message<AutoStartToggled>, "toggle:auto_start"},
                 form),
      sub_heading("Animation"),
      slider(7, form),
  };
}

std::vector<SettingsElement> position(const SettingsForm& form, const MonitorList& monitors) {
  // The dock edge goes in as the form holds it. The monitor goes through monitor_selection,
  // because the form keeps the monitor and spanning in two separate fields while the list offers
  // them as one choice.
  std::vector<SettingsElement> rows{
      choice_row("Dock edge", {"Left", "Right", "Top"}, form.dock_position, text_message<DockEdgeSelected>,
                 "choice:dock_position"),
      choice_row("Monitor", monitor_options(monitors), monitor_selection(form, monitors), text_message<MonitorSelected>,
                 "choice:monitor"),
      toggle_row({"Keep maximised windows beside the shelf", "Reserve the shelf's edge of the screen",
                  &SettingsForm::reserve_edge, flag_message<ReserveEdgeToggled>, "toggle:reserve_edge"},
                 form),
  };
  // Compared in lower case, so "Top" and "top" both count as the top edge. With spanning on and
  // "Left" docked, the note lands between the edge switch and the Snap Zones heading; it only
  // informs, and the form keeps both values.
  if (form.span_monitors && text::to_lower(form.dock_position) != "top") {
    rows.push_back(ui::text("Note: spanning only works in Top dock mode").size(10).color(kOrange));
  }
  rows.push_back(sub_heading("Snap Zones"));
  rows.push_back(slider(8, form));
  rows.push_back(slider(9, form));
  return rows;
}

std::vector<SettingsElement> hotkeys(const SettingsForm& form) {
  // The third argument is the action key that hotkey_field maps to a form field, so a key changed
  // here must change there as well. Every row gets form.recording, which lets it tell whether it
  // is the one being recorded.
  std::vector<SettingsElement> rows{
      recorder_row("Next group", form.next_group, "next", form.recording),
      recorder_row("Previous group", form.prev_group, "prev", form.recording),
      recorder_row("Toggle shelf", form.toggle_shelf, "toggle", form.recording),
  };
  if (form.hotkey_refused) rows.push_back(ui::text(*form.hotkey_refused).size(10).color(kOrange));
  return rows;
}

std::vector<SettingsElement> advanced(const SettingsForm& form) {
  auto rules = ui::text_input<Msg>("e.g. Spotify.exe, Discord.exe", form.fullscreen_rules);
  // The setters work on `rules` in place: the chain's result is dropped and `rules` itself goes
  // into the column below.
  rules.on_input(text_message<FullscreenRulesChanged>).size(13).id("input:fullscreen_rules");
  return {
      slider(10, form),
      slider(11, form),
      slider(12, form),
      slider(13, form),
      ui::column<Msg>({ui::text("Excluded processes").size(13).color(kWhite), rules,
                       ui::text("Comma-separated \u2014 these windows are never grouped").size(10).color(kGrey)})
          .spacing(4),
  };
}

SettingsElement save_and_close(const SettingsForm& form) {
  ui::ButtonStyle save;
  save.normal.background = form.saved ? kSavedGreen : kButtonGrey;
  save.normal.border = {Color::transparent(), 0, ui::Radius(6)};
  save.normal.text_color = kWhite;
  // Copied once normal is complete, so Save looks the same under the pointer and when pressed; its
  // colour changes with form.saved alone. A change to normal made after these copies would not
  // reach them.
  save.hovered = save.normal;
  save.pressed = save.normal;
  ui::ButtonStyle close;
  close.normal.background = Color{0.16f, 0.16f, 0.18f, 1};
  close.normal.border = {kFrameBorder, 1, ui::Radius(6)};
  close.normal.text_color = kGrey;
  // Hover starts as a copy to keep the border and text colour, then gets a lighter background;
  // pressed copies hover, so a click brings no further change.
  close.hovered = close.normal;
  close.hovered.background = Color{0.22f, 0.22f, 0.25f, 1};
  close.pressed = close.hovered;
  return ui::row<Msg>({
                          ui::button<Msg>(ui::text(save_label(form)).size(14))
                              .on_press(SaveClicked{})
                              .padding(ui::Padding(8, 24))
                              .style(save)
                              .id(kSaveId),
                          ui::button<Msg>(ui::text("Close").size(14))
                              .on_press(CloseClicked{})
                              .padding(ui::Padding(8, 24))
                              .style(close)
                              .id(kCloseId),
                      })
      .spacing(12);
}

SettingsElement footer(const ProgramFacts& facts) {
  auto lines = ui::column<Msg>({
                                   ui::container<Msg>(ui::space())
                                       .width(ui::Length::fill())
                                       .height(1)
                                       .background(Color{0.2f, 0.2f, 0.2f, 0.4f}),
                                   ui::text(facts.version_line).size(10).color(kGrey),
                                   ui::text("Made for everyone with too many windows open").size(13).color(kGold),
                                   ui::text("Tessaron \u2014 a shelf for your open windows").size(10).color(kGrey),
                               })
                   .spacing(6);
  // Without a logo nothing is added, not even an empty box, so the footer ends at the tagline.
  if (facts.logo)
    lines.push(ui::container<Msg>(ui::image(*facts.logo).width(48).height(48)).padding(ui::Padding(4, 0)));
  return lines;
}

}  // namespace

// The reference stays valid while the program runs, but the table is filled during static
// initialization: another file's static initializer must not rely on it being ready.
const std::vector<SliderRow>& slider_rows() { return kSliders; }

// The count is taken as given, not derived from the list, so the two may differ. The first monitor
// marked primary wins, and its own index is kept, not its place in the list. With none marked,
// `primary` stays empty.
MonitorList monitor_list(std::uint32_t count, const std::vector<MonitorInfo>& monitors) {
  MonitorList list{count};
  for (const MonitorInfo& m : monitors) {
    if (m.primary) {
      list.primary = m.index;
      break;
    }
  }
  return list;
}

namespace {

// The space before "(primary)" matters: monitor_of_option cuts the number off at the first space.
// An unknown primary equals no index, so no option is marked then.
std::string numbered_option(std::uint32_t index, const MonitorList& monitors) {
  return "Monitor " + std::to_string(index) + (monitors.primary == index ? " (primary)" : "");
}

}  // namespace

// With a count of 2 and primary 1 the list is "Primary monitor", "Monitor 0", "Monitor 1
// (primary)", "All monitors". With a count of 0 or 1 it is "Primary monitor" and "Monitor 0", the
// latter marked if 0 is the primary.
std::vector<std::string> monitor_options(const MonitorList& monitors) {
  std::vector<std::string> options{std::string(kPrimaryMonitorOption)};
  // A count of 0 (nothing could be read) still offers the monitor in use.
  for (std::uint32_t i = 0; i < std::max<std::uint32_t>(monitors.count, 1); ++i) {
    options.push_back(numbered_option(i, monitors));
  }
  if (monitors.count >= 2) options.emplace_back(kAllMonitorsOption);
  return options;
}

std::string monitor_selection(const SettingsForm& form, const MonitorList& monitors) {
  // The limit of two matches the one in monitor_options, so "All monitors" is not reported as the
  // selection when the list doesn't offer it, even if the form still has span_monitors set.
  if (monitors.count >= 2 && form.span_monitors) return std::string(kAllMonitorsOption);
  if (parse_monitor_text(form.monitor)) return std::string(kPrimaryMonitorOption);
  const bool marked = monitors.primary && form.monitor == std::to_string(*monitors.primary);
  return "Monitor " + form.monitor + (marked ? " (primary)" : "");
}

std::optional<MonitorSetting> monitor_of_option(std::string_view option) {
  // Needs its own test, as this text doesn't begin with "Monitor " and would be turned away below.
  if (option == kPrimaryMonitorOption) return MonitorSetting::primary();
  constexpr std::string_view kPrefix = "Monitor ";
  if (!option.starts_with(kPrefix)) return std::nullopt;
  option.remove_prefix(kPrefix.size());
  // "Monitor 1 (primary)" is "1 (primary)" by now, and the cut at the space leaves "1". In an
  // unmarked "Monitor 1" find gives npos and substr takes all that is left.
  const auto index = parse_u32(option.substr(0, option.find(' ')));
  if (!index) return std::nullopt;
  return MonitorSetting::numbered(*index);
}

std::string save_label(const SettingsForm& form) {
  // Saved is tested first, so it hides the "*" should dirty be set at the same time.
  if (form.saved) return "Saved!";
  return form.dirty ? "Save *" : "Save";
}

SettingsElement settings_view(const SettingsForm& form, const MonitorList& monitors, const ProgramFacts& facts) {
  auto content =
      ui::column<Msg>({
                          ui::text("Tessaron Settings").size(22).color(kWhite),
                          ui::text("Toggles apply instantly. Other changes need save + restart.").size(11).color(kGrey),
                      })
          .spacing(8)
          .padding(24)
          .width(ui::Length::fill());
  // Takes a function rather than finished rows, so a closed section costs no row building; its
  // heading is still added, with an empty list.
  const auto add = [&](std::size_t index, auto rows) {
    // The title doubles as the key in expanded_sections: after a renaming, an entry under the old
    // title no longer opens the section.
    const bool open = form.expanded_sections.count(kSections[index]) != 0;
    content.push(section(kSections[index], open, open ? rows() : std::vector<SettingsElement>{}));
  };
  // Start-up's problems, in the spanning note's orange, right under the subtitle.
  for (auto& line : settings_problem_lines(form.problems))
    content.push(ui::text(std::move(line)).size(11).color(kOrange));
  // The numbers are positions in kSections and must stay paired with their builders, or a heading
  // would open another section's rows. Capturing by reference is fine because add calls each
  // function before it returns.
  add(0, [&] { return appearance(form); });
  add(1, [&] { return behavior(form); });
  add(2, [&] { return position(form, monitors); });
  add(3, [&] { return hotkeys(form); });
  add(4, [&] { return advanced(form); });
  content.push(save_and_close(form));
  // Right under the button just pressed, so nothing the pointer may reach next moves.
  if (!form.notice.empty()) content.push(ui::text(form.notice).size(11).color(kOrange));
  content.push(footer(facts));
  // Title, buttons and footer are all inside the scrolled column, so Save moves out of sight with
  // the rest when many sections are open.
  auto scroll = ui::scrollable<Msg>(content)
                    .vertical()
                    .style({Color{0.1f, 0.1f, 0.1f, 0.3f}, Color{0.3f, 0.3f, 0.35f, 0.5f}, ui::Radius(3)})
                    .width(ui::Length::fill())
                    .height(ui::Length::fill())
                    .id("settings:scroll");
  return ui::container<Msg>(scroll)
      .width(ui::Length::fill())
      .height(ui::Length::fill())
      .background(Color{0, 0, 0, 0.7f});
}

}  // namespace tessaron::settings

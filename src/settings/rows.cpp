/*
 * Turns fields of the settings form into interface rows, and the use of their controls into
 * messages. Nothing here changes the form: a slider, switch or list sends its new value, and a
 * later drawing shows it once the handler has stored it. Numbers live in the form as text, so a
 * slider parses its field to place itself and to write the read-out, and formats the new position
 * as text before sending it.
 */
#include "settings/rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "config/config_writer.h"

namespace tessaron::settings {
namespace {

ui::Text label_text(const char* label) { return ui::text(label).size(13).color(kWhite); }

}  // namespace

// The whole text must be a finite number: "12px" stops the parse at 'p', and "inf" or "nan" parse
// but fail the finite test, so no caller has to round or clamp them.
std::optional<double> parse_number(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string slider_text(double value, int decimals) {
  if (decimals > 0) return fixed_decimals(static_cast<float>(value), decimals);
  // Rounds to the nearest whole number: 699.6 gives "700". A value of -3 is raised to 0 first, so
  // the text carries no minus sign.
  return std::to_string(std::llround(std::max(value, 0.0)));
}

std::string read_out(const SliderRow& row, const SettingsForm& form) {
  const double value = parse_number(form.*row.field).value_or(row.fallback);
  // Not clamped, unlike the slider: with a range that ends at 600, a text of "900" reads 900 while
  // the slider rests at 600.
  const std::string number =
      row.decimals > 0 ? fixed_decimals(static_cast<float>(value), row.decimals) : std::to_string(std::llround(value));
  return number + row.unit;
}

double slider_position(const SliderRow& row, const SettingsForm& form) {
  return std::clamp(parse_number(form.*row.field).value_or(row.fallback), row.min, row.max);
}

SettingsElement slider_row(const SliderRow& row, const SettingsForm& form) {
  const int decimals = row.decimals;
  const auto message = row.message;
  // The callback keeps copies of the function pointer and the decimals, not of `row`, so it does
  // not depend on that reference after this call returns.
  auto slider = ui::slider(row.min, row.max, slider_position(row, form),
                           [message, decimals](double v) { return message(slider_text(v, decimals)); });
  slider.step(row.step).track_height(16).width(ui::Length::fill_portion(3));
  return ui::row<SettingsMessage>(
             {
                 ui::container<SettingsMessage>(label_text(row.label)).width(ui::Length::fill_portion(2)),
                 slider,
                 ui::container<SettingsMessage>(ui::text(read_out(row, form)).size(12).color(kGrey)).width(60),
             })
      .spacing(8)
      .align_items(ui::Alignment::Center);
}

SettingsElement toggle_row(const ToggleRow& row, const SettingsForm& form) {
  auto words = ui::column<SettingsMessage>({label_text(row.label), ui::text(row.description).size(10).color(kGrey)})
                   .spacing(2)
                   .width(ui::Length::fill());
  auto toggle = ui::toggle(form.*row.field, row.message);
  toggle.size(18).id(row.id);
  return ui::row<SettingsMessage>({words, toggle}).spacing(8).align_items(ui::Alignment::Center);
}

SettingsElement choice_row(const char* label, std::vector<std::string> options, std::string selected,
                           SettingsMessage (*message)(std::string option), const char* id) {
  auto pick = ui::pick_list(std::move(options), std::optional<std::string>(std::move(selected)), message);
  pick.text_size(13).id(id);
  return ui::row<SettingsMessage>({ui::container<SettingsMessage>(label_text(label)).width(ui::Length::fill()), pick})
      .spacing(8)
      .align_items(ui::Alignment::Center);
}

SettingsElement sub_heading(const char* title) {
  const auto rule = [] {
    return ui::container<SettingsMessage>(ui::space()).width(ui::Length::fill()).height(1).background(kRule);
  };
  return ui::row<SettingsMessage>({rule(), ui::text(title).size(10).color(kGrey), rule()})
      .spacing(8)
      .align_items(ui::Alignment::Center);
}

std::string section_id(std::string_view title) { return "section:" + std::string(title); }

// `rows` arrive already built whether or not the section is open; a closed section drops them and
// returns only its header.
SettingsElement section(const std::string& title, bool expanded, std::vector<SettingsElement> rows) {
  const ui::Border frame{kFrameBorder, 1, ui::Radius(8)};
  auto heading = ui::row<SettingsMessage>({ui::text(expanded ? "\u25be" : "\u25b8").size(12).color(kWhite),
                                           ui::text(title).size(14).color(kWhite)})
                     .spacing(8)
                     .align_items(ui::Alignment::Center);
  auto header_box = ui::container<SettingsMessage>(ui::container<SettingsMessage>(heading).padding(ui::Padding(10, 14)))
                        .width(ui::Length::fill())
                        .background(kHeaderBackground)
                        .border(frame);
  ui::ButtonStyle look;
  look.normal.background = Color::transparent();
  look.normal.border = {Color::transparent(), 0, ui::Radius(8)};
  // The order matters: hovered starts as a copy of the finished normal look and changes only the
  // background, and pressed then copies hovered.
  look.hovered = look.normal;
  look.hovered.background = kHeaderHovered;
  look.pressed = look.hovered;
  // The title goes into both the message and the widget id, so two sections with the same title
  // would send the same message and share an id.
  auto header = ui::button<SettingsMessage>(header_box)
                    .on_press(ToggleSection{title})
                    .padding(0)
                    .style(look)
                    .width(ui::Length::fill())
                    .id(section_id(title));
  auto out = ui::column<SettingsMessage>({header}).spacing(6);
  if (expanded) {
    out.push(ui::container<SettingsMessage>(ui::column<SettingsMessage>(std::move(rows)).spacing(12))
                 .padding(ui::Padding(12, 14))
                 .width(ui::Length::fill())
                 .background(kSectionBackground)
                 .border(frame));
  }
  return out;
}

}  // namespace tessaron::settings

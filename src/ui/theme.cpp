/*
 * Fills a Theme for dark windows from a handful of palette colours and some literal shades, so the
 * widgets share one accent, one line colour and one text colour. A palette change therefore
 * reaches several widgets at once, while the literal shades have to be adjusted here one by one.
 */
#include "ui/style.h"

namespace tessaron::ui {

Theme Theme::dark() {
  const Color text = palette::kText;
  const Color primary = palette::kPrimary;
  const Color primary_light = palette::kPrimaryLight;
  const Color primary_dark = palette::kPrimaryDark;
  const Color field = palette::kField;
  const Color field_hover = palette::kFieldHover;
  const Color line = palette::kLine;

  Theme t;
  t.window_background = {0.125f, 0.13f, 0.145f, 1};
  t.text = text;

  t.button.normal = {primary, {{}, 0, 4}, Color::white()};
  t.button.hovered = {primary_light, {{}, 0, 4}, Color::white()};
  t.button.pressed = {primary_dark, {{}, 0, 4}, Color::white()};
  t.button.disabled = Appearance{Color{0.25f, 0.25f, 0.28f, 1}, {{}, 0, 4}, Color{0.55f, 0.55f, 0.58f, 1}};

  t.scrollbar = {Color{0.1f, 0.1f, 0.1f, 0.3f}, Color{0.4f, 0.4f, 0.45f, 0.7f}, 3};

  t.toggle = {line, primary, Color::white()};

  t.slider.rail_filled = primary;
  t.slider.rail_empty = line;
  t.slider.rail_thickness = 4;
  // The handle is a literal near-white rather than the palette's text colour; only its border
  // follows the accent.
  t.slider.handle = Color{0.95f, 0.95f, 0.97f, 1};
  t.slider.handle_border = primary;
  // An upper limit: slider_geometry lowers it to half the widget's height, so a slider 10 high
  // gets a radius of 5.
  t.slider.handle_radius = 7;

  t.pick_list.field = {field, {line, 1, 4}, text};
  t.pick_list.field_hovered = {field_hover, {primary, 1, 4}, text};
  t.pick_list.placeholder = palette::kPlaceholder;
  t.pick_list.arrow = text;
  t.pick_list.menu_background = Color{0.14f, 0.14f, 0.16f, 1};
  t.pick_list.menu_border = {line, 1, 4};
  t.pick_list.menu_text = text;
  t.pick_list.option_hovered_background = primary;
  t.pick_list.option_hovered_text = Color::white();
  t.pick_list.option_selected_background = Color{0.22f, 0.24f, 0.30f, 1};

  t.text_input.field = {field, {line, 1, 4}, text};
  t.text_input.focused_border = primary;
  t.text_input.value = text;
  t.text_input.placeholder = palette::kPlaceholder;
  t.text_input.caret = text;
  // Built from the accent's channels with a lower alpha, so the tint follows the palette's primary
  // colour.
  t.text_input.selection = Color{primary.r, primary.g, primary.b, 0.45f};

  t.drag.ghost_opacity = 0.6f;
  t.drag.highlight = {Color{primary.r, primary.g, primary.b, 0.18f}, {primary_light, 2, 6}, std::nullopt};
  t.drag.line = primary_light;
  t.drag.line_width = 2;
  return t;
}

}  // namespace tessaron::ui

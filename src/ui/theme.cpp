#include "ui/style.h"

namespace tessaron::ui {

Theme Theme::dark() {
  const Color text{0.92f, 0.92f, 0.94f, 1};
  const Color primary{0.36f, 0.54f, 1.0f, 1};
  const Color primary_light{0.45f, 0.62f, 1.0f, 1};
  const Color primary_dark{0.28f, 0.44f, 0.86f, 1};
  const Color field{0.11f, 0.11f, 0.13f, 1};
  const Color field_hover{0.15f, 0.15f, 0.18f, 1};
  const Color line{0.30f, 0.30f, 0.34f, 1};

  Theme t;
  t.window_background = {0.125f, 0.13f, 0.145f, 1};
  t.text = text;

  t.button.normal = {primary, {{}, 0, 4}, Color::white()};
  t.button.hovered = {primary_light, {{}, 0, 4}, Color::white()};
  t.button.pressed = {primary_dark, {{}, 0, 4}, Color::white()};
  t.button.disabled = Appearance{Color{0.25f, 0.25f, 0.28f, 1}, {{}, 0, 4}, Color{0.55f, 0.55f, 0.58f, 1}};

  t.scrollbar = {Color{0.1f, 0.1f, 0.1f, 0.3f}, Color{0.4f, 0.4f, 0.45f, 0.7f}, 3};

  t.toggle = {Color{0.30f, 0.30f, 0.34f, 1}, primary, Color::white()};

  t.slider.rail_filled = primary;
  t.slider.rail_empty = line;
  t.slider.rail_thickness = 4;
  t.slider.handle = Color{0.95f, 0.95f, 0.97f, 1};
  t.slider.handle_border = primary;
  t.slider.handle_radius = 7;

  t.pick_list.field = {field, {line, 1, 4}, text};
  t.pick_list.field_hovered = {field_hover, {primary, 1, 4}, text};
  t.pick_list.placeholder = Color{0.5f, 0.5f, 0.54f, 1};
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
  t.text_input.placeholder = Color{0.5f, 0.5f, 0.54f, 1};
  t.text_input.caret = text;
  return t;
}

}  // namespace tessaron::ui

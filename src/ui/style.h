#pragma once
// Sizing, spacing and the look of every widget.

#include <cstdint>
#include <optional>

#include "ui/color.h"

namespace tessaron::ui {

// How much room an element takes along one axis.
//   fill()            all the room its parent offers (shared with other fills by portion)
//   fill_portion(n)   n shares of the room left over
//   shrink()          just what its content needs
//   fixed(px), or a plain number
class Length {
 public:
  enum class Kind : std::uint8_t { Fill, Shrink, Fixed };

  constexpr Length() = default;
  constexpr Length(float pixels) : kind_(Kind::Fixed), value_(pixels) {}  // NOLINT: `width(200)` reads well
  constexpr Length(int pixels) : Length(static_cast<float>(pixels)) {}    // NOLINT

  static constexpr Length fill() { return fill_portion(1); }
  static constexpr Length fill_portion(std::uint16_t portion) {
    Length l;
    l.kind_ = Kind::Fill;
    l.value_ = portion;
    return l;
  }
  static constexpr Length shrink() { return {}; }
  static constexpr Length fixed(float pixels) { return Length(pixels); }

  constexpr Kind kind() const { return kind_; }
  constexpr bool is_fill() const { return kind_ == Kind::Fill; }
  constexpr bool is_fixed() const { return kind_ == Kind::Fixed; }
  constexpr bool is_shrink() const { return kind_ == Kind::Shrink; }
  // Share of the left-over room; 0 unless this is a fill.
  constexpr float fill_factor() const { return kind_ == Kind::Fill ? value_ : 0; }
  constexpr float pixels() const { return kind_ == Kind::Fixed ? value_ : 0; }

  friend constexpr bool operator==(const Length&, const Length&) = default;

 private:
  Kind kind_ = Kind::Shrink;
  float value_ = 0;
};

struct Padding {
  float top = 0;
  float right = 0;
  float bottom = 0;
  float left = 0;

  constexpr Padding() = default;
  constexpr Padding(float all) : top(all), right(all), bottom(all), left(all) {}  // NOLINT: `padding(6)`
  constexpr Padding(float vertical, float horizontal)
      : top(vertical), right(horizontal), bottom(vertical), left(horizontal) {}
  constexpr Padding(float t, float r, float b, float l) : top(t), right(r), bottom(b), left(l) {}

  constexpr float horizontal() const { return left + right; }
  constexpr float vertical() const { return top + bottom; }

  friend constexpr bool operator==(const Padding&, const Padding&) = default;
};

// Corner radii, clockwise from the top left.
struct Radius {
  float top_left = 0;
  float top_right = 0;
  float bottom_right = 0;
  float bottom_left = 0;

  constexpr Radius() = default;
  constexpr Radius(float all) : top_left(all), top_right(all), bottom_right(all), bottom_left(all) {}  // NOLINT
  constexpr Radius(float tl, float tr, float br, float bl)
      : top_left(tl), top_right(tr), bottom_right(br), bottom_left(bl) {}

  static constexpr Radius top(float r) { return {r, r, 0, 0}; }
  static constexpr Radius bottom(float r) { return {0, 0, r, r}; }

  friend constexpr bool operator==(const Radius&, const Radius&) = default;
};

// Drawn inside the element's bounds.
struct Border {
  Color color = Color::transparent();
  float width = 0;
  Radius radius;

  friend constexpr bool operator==(const Border&, const Border&) = default;
};

enum class Alignment : std::uint8_t { Start, Center, End };

// Where content starts within `free` spare room, aligned as `a`.
constexpr float align_offset(float free, Alignment a) {
  switch (a) {
    case Alignment::Start: return 0;
    case Alignment::Center: return free / 2;
    case Alignment::End: return free;
  }
  return 0;
}

// The look of a box: containers, and buttons in each of their states.
struct Appearance {
  std::optional<Color> background;
  Border border;
  // Colour of the text inside that sets none itself.
  std::optional<Color> text_color;

  friend bool operator==(const Appearance&, const Appearance&) = default;
};

struct ButtonStyle {
  Appearance normal;
  Appearance hovered;
  Appearance pressed;
  // Used while the button has no message to send; the normal look when absent.
  std::optional<Appearance> disabled;

  friend bool operator==(const ButtonStyle&, const ButtonStyle&) = default;
};

struct ScrollbarStyle {
  Color rail = Color::transparent();
  Color scroller = Color::transparent();
  Radius radius;

  friend bool operator==(const ScrollbarStyle&, const ScrollbarStyle&) = default;
};

struct ToggleStyle {
  Color track_off;
  Color track_on;
  Color knob;

  friend bool operator==(const ToggleStyle&, const ToggleStyle&) = default;
};

struct SliderStyle {
  Color rail_filled;
  Color rail_empty;
  float rail_thickness = 4;
  Color handle;
  Color handle_border;
  float handle_radius = 7;

  friend bool operator==(const SliderStyle&, const SliderStyle&) = default;
};

struct PickListStyle {
  Appearance field;
  Appearance field_hovered;
  Color placeholder;
  Color arrow;
  Color menu_background;
  Border menu_border;
  Color menu_text;
  Color option_hovered_background;
  Color option_hovered_text;
  Color option_selected_background;

  friend bool operator==(const PickListStyle&, const PickListStyle&) = default;
};

struct TextInputStyle {
  Appearance field;
  Color focused_border;
  Color value;
  Color placeholder;
  Color caret;
  Color selection;  // behind the selected text

  friend bool operator==(const TextInputStyle&, const TextInputStyle&) = default;
};

// Drag and drop: the copy under the pointer and where a drop would land.
struct DragStyle {
  float ghost_opacity = 0.6f;  // of the dragged widget's copy that follows the pointer
  Appearance highlight;        // over a target a drop would do something on (its radius: the target's own, if any)
  Color line;                  // at the edge a drop before or after a target lands beside
  float line_width = 2;

  friend bool operator==(const DragStyle&, const DragStyle&) = default;
};

// The colours the dark theme is made of, for a view that styles a widget
// itself and wants it to match the themed ones.
namespace palette {
inline constexpr Color kText{0.92f, 0.92f, 0.94f, 1};
inline constexpr Color kPrimary{0.36f, 0.54f, 1.0f, 1};
inline constexpr Color kPrimaryLight{0.45f, 0.62f, 1.0f, 1};
inline constexpr Color kPrimaryDark{0.28f, 0.44f, 0.86f, 1};
inline constexpr Color kField{0.11f, 0.11f, 0.13f, 1};
inline constexpr Color kFieldHover{0.15f, 0.15f, 0.18f, 1};
inline constexpr Color kLine{0.30f, 0.30f, 0.34f, 1};
inline constexpr Color kPlaceholder{0.5f, 0.5f, 0.54f, 1};
}  // namespace palette

// Defaults for everything a program does not style itself.
struct Theme {
  Color window_background;
  Color text;
  ButtonStyle button;
  ScrollbarStyle scrollbar;
  ToggleStyle toggle;
  SliderStyle slider;
  PickListStyle pick_list;
  TextInputStyle text_input;
  DragStyle drag;

  // A dark palette: light text on near-black, blue accents.
  static Theme dark();
};

}  // namespace tessaron::ui

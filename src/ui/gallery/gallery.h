#pragma once
// The gallery: every widget and style of the toolkit in one window, and a
// borderless always-on-top strip of cards in a second one, so that a person
// can look at the toolkit (and the Win32 tests can click it).

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/ui.h"

namespace tessaron::ui::gallery {

inline constexpr const char* kMainTitle = "Tessaron Gallery";
inline constexpr const char* kStripTitle = "Tessaron Gallery Strip";

struct ButtonClicked {
  std::string name;
};
struct CardClicked {
  int index = 0;
};
struct Toggled {
  int which = 0;
  bool on = false;
};
struct SliderMoved {
  double value = 0;
};
struct ColorPicked {
  std::string name;
};
struct TextEdited {
  std::string text;
};
struct Submitted {};
struct Tick {};
struct WindowGone {
  WindowId id;
};
struct KeyReport {
  KeyPress press;
};

using Message = std::variant<ButtonClicked, CardClicked, Toggled, SliderMoved, ColorPicked, TextEdited, Submitted, Tick,
                             WindowGone, KeyReport>;

struct State {
  WindowId main;
  std::optional<WindowId> strip;
  int clicks = 0;
  std::string last_event = "nothing yet";
  std::optional<int> selected_card;
  bool toggles[2] = {true, false};
  double slider = 140;
  std::string color = "Blue";
  std::string text;
  int ticks = 0;
  bool exit_when_closed = true;
};

Task<Message> update(State& state, Message message);
Element<Message> view(const State& state, WindowId window);
std::string title(const State& state, WindowId window);
Subscription<Message> subscription(const State& state);

Program<State, Message> program();

struct Boot {
  State state;
  Task<Message> task;
};
// Opens the main window, and the strip window when asked.
Boot boot(bool with_strip, Point strip_position = {1600, 40});

// A small round picture with a gradient, as programs get icons.
RgbaImage sample_icon(int size);

}  // namespace tessaron::ui::gallery

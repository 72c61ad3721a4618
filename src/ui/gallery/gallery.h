#pragma once
// The gallery: every widget and style of the toolkit in one window, and a
// borderless always-on-top strip of cards in a second one, so that a person
// can look at the toolkit (and the Win32 tests can click it).

#include <cstddef>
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
// A card of the strip dropped on another: beside it (moved there) or onto it (the two swap).
struct CardDropped {
  int card = 0;
  int target = 0;
  DropPlace place = DropPlace::Onto;
};
// Renaming the selected card (the first when none is) in a field that shows meanwhile.
struct RenameStarted {};
struct RenameEdited {
  std::string text;
};
struct RenameEnded {
  bool keep = false;
};
// A card's right press, which opens its menu, and the item chosen there.
struct CardMenuAsked {
  int index = 0;
};
struct CardMenuChosen {
  int index = 0;
  std::size_t item = 0;
};
// A double click on a card's name: rename that card.
struct CardRenameAsked {
  int index = 0;
};

using Message = std::variant<ButtonClicked, CardClicked, Toggled, SliderMoved, ColorPicked, TextEdited, Submitted, Tick,
                             WindowGone, KeyReport, CardDropped, RenameStarted, RenameEdited, RenameEnded,
                             CardMenuAsked, CardMenuChosen, CardRenameAsked>;

struct State {
  WindowId main;
  std::optional<WindowId> strip;
  int clicks = 0;
  std::string last_event = "nothing yet";
  std::optional<int> selected_card;
  std::vector<int> card_order{0, 1, 2, 3, 4, 5, 6, 7};  // the strip's cards, top to bottom
  std::vector<std::string> card_names{"Explorer", "Notepad", "Terminal", "Browser",
                                      "Mail",     "Music",   "Editor",   "Calendar"};
  std::optional<std::string> rename;  // the rename field's text while it shows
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

/*
 * Runs the gallery as a message loop: boot() makes the first State and a task for its windows,
 * view() builds widgets from the State, and the widgets' callbacks return Messages that update()
 * applies to it. view() and title() tell the two windows apart by comparing an id with s.strip, so
 * boot() stores that id before either is called. subscription() adds messages that no widget
 * sends: a tick each second, closed windows and key presses. The view functions only read the
 * State, so whatever must survive to the next view, such as typed text, has to be stored by
 * update().
 */
#include "ui/gallery/gallery.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "ui/gallery/gallery_look.h"
#include "ui/gallery/gallery_strip.h"

namespace tessaron::ui::gallery {

namespace {

using El = Element<Message>;

// Each name but "Blue" has its own branch in accent_of(), which colours the selected card's
// border; "Blue" falls through to the default there. A name added here needs a branch there too,
// or it shows as the default accent.
const std::vector<std::string> kColors = {"Blue", "Purple", "Green", "Orange", "Red", "Gold", "Cyan", "Pink", "White"};

ButtonStyle welcome_style() {
  const Color hover = palette::kPrimaryLight;
  return {plain(kAccent, {{}, 0, 6}), plain(hover, {{}, 0, 6}), plain(hover, {{}, 0, 6}), std::nullopt};
}

ButtonStyle close_style() {
  const Border b{kLine, 1, 6};
  return {plain(Color{0.16f, 0.16f, 0.18f, 1}, b, kGrey), plain(Color{0.22f, 0.22f, 0.25f, 1}, b, kGrey),
          plain(Color{0.22f, 0.22f, 0.25f, 1}, b, kGrey), std::nullopt};
}

El section(const std::string& title, El content) {
  return container<Message>(column<Message>({text(title).size(12).color(kSoft), std::move(content)}).spacing(8))
      .padding(10)
      .width(Length::fill())
      .style(plain(kPanel, {kLine, 1, 8}));
}

// While a card is renamed, its field (focused with the name selected) takes the status line's place.
El rename_or_status(const State& s) {
  // s.rename alone decides which of the two shows, so start_rename() and RenameEnded switch
  // between them just by setting and clearing it.
  if (!s.rename) {
    return text("Clicks: " + std::to_string(s.clicks) + "   last: " + s.last_event).size(11).color(kGrey);
  }
  // The id must stay the one start_rename() focuses. Submitting keeps the name, while cancelling
  // or leaving the field drops it. Once a rename has ended, a further RenameEnded, such as one
  // from losing focus, finds s.rename empty and changes nothing.
  return text_input<Message>("Card name", *s.rename)
      .on_input([](std::string t) { return Message{RenameEdited{std::move(t)}}; })
      .on_submit(RenameEnded{true})
      .on_cancel(RenameEnded{false})
      .on_blur(RenameEnded{false})
      .max_length(24)
      .size(13)
      .id("rename");
}

El buttons(const State& s) {
  // The name travels in the message and ends up in the status line, so pressing "Close" shows
  // "button Close" and closes nothing. The "Disabled" button is given no on_press, so it has no
  // message to send.
  const auto named = [](const std::string& name) { return ButtonClicked{name}; };
  return column<Message>({row<Message>({button<Message>(text("Primary")).on_press(named("Primary")),
                                        button<Message>(text("Got it!").size(12))
                                            .padding({5, 12})
                                            .style(welcome_style())
                                            .on_press(named("Got it!")),
                                        button<Message>(text("Close").size(14))
                                            .padding({8, 18})
                                            .style(close_style())
                                            .on_press(named("Close")),
                                        button<Message>(text("Disabled"))})
                              .spacing(8)
                              .align_y(Alignment::Center),
                          row<Message>({container<Message>(rename_or_status(s)).width(Length::fill()),
                                        button<Message>(text("Rename card").size(11))
                                            .padding({3, 8})
                                            .on_press(RenameStarted{})
                                            .id("rename-card")})
                              .spacing(8)
                              .align_y(Alignment::Center)})
      .spacing(8);
}

El texts() {
  // The box width of 260 is what makes the long text wrap; the line feed inside the string breaks
  // the line wherever the wrapping stands.
  return column<Message>(
             {
                 row<Message>({text("Size 22").size(22).color(kWhite), text("16 default"),
                               text("13 white").size(13).color(kWhite), text("11 grey").size(11).color(kGrey),
                               text("10 gold").size(10).color(kGold)})
                     .spacing(10)
                     .align_y(Alignment::End),
                 container<Message>(text("Wrapped text breaks at spaces when a line would be wider "
                                         "than its box, and a line feed\nstarts a new line.")
                                        .size(11)
                                        .color(kSoft))
                     .width(260),
             })
      .spacing(6);
}

El boxes() {
  const Color dark{0.05f, 0.05f, 0.08f, 0.9f};
  // The boxes are 44 by 32, so the radius of 16 on the fifth is half its height and turns the
  // short sides into half circles. The fourth gives each corner its own radius, and the sixth
  // rounds only the top ones.
  return column<Message>({
                             row<Message>({
                                              container<Message>(space(44, 32)).style(plain(dark)),
                                              container<Message>(space(44, 32)).style(plain(dark, {kAccent, 1, 8})),
                                              container<Message>(space(44, 32)).style(plain(dark, {kAccent, 2, 6})),
                                              container<Message>(space(44, 32))
                                                  .style(plain(Color{0.85f, 0.68f, 0.2f, 1}, {{}, 0, {14, 0, 14, 0}})),
                                              container<Message>(space(44, 32))
                                                  .style(plain(Color{1, 1, 1, 0.35f}, {Color{1, 1, 1, 0.6f}, 1, 16})),
                                              container<Message>(space(44, 32))
                                                  .style(plain(Color{0.08f, 0.08f, 0.1f, 0.45f},
                                                               {Color{0.25f, 0.25f, 0.25f, 0.5f}, 1, Radius::top(4)})),
                                          })
                                 .spacing(8),
                             row<Message>({dot(6, {0.2f, 0.85f, 0.35f, 1}), dot(6, {0.95f, 0.75f, 0.1f, 1}),
                                           dot(7, {1.0f, 0.42f, 0.21f, 1}), badge("1 window"), badge("12 windows")})
                                 .spacing(8)
                                 .align_y(Alignment::Center),
                         })
      .spacing(8);
}

El lengths() {
  const auto bar = [](const std::string& label, Length width, Color c) -> El {
    return container<Message>(text(label).size(10).color(kWhite))
        .center()
        .width(width)
        .height(22)
        .style(plain(c, {{}, 0, 3}));
  };
  // The weights 1, 2 and 3 add up to 6, so the bars take a sixth, a third and a half of the width
  // left after the two gaps: of 300, that is 50, 100 and 150. In the second row the last bar gets
  // what the text-sized bar and the 80 wide one leave.
  return column<Message>({
                             row<Message>({bar("fill 1", Length::fill_portion(1), {0.25f, 0.35f, 0.6f, 1}),
                                           bar("fill 2", Length::fill_portion(2), {0.3f, 0.45f, 0.75f, 1}),
                                           bar("fill 3", Length::fill_portion(3), {0.36f, 0.54f, 0.9f, 1})})
                                 .spacing(4),
                             row<Message>({bar("shrink", Length::shrink(), {0.4f, 0.3f, 0.55f, 1}),
                                           bar("fixed 80", 80, {0.5f, 0.35f, 0.5f, 1}),
                                           bar("fill", Length::fill(), {0.3f, 0.3f, 0.35f, 1})})
                                 .spacing(4),
                         })
      .spacing(4);
}

El controls(const State& s) {
  const auto label = [](const std::string& t) { return text(t).size(13).color(kWhite).width(Length::fill_portion(2)); };
  // The number picks the entry of s.toggles both here and in update(), and that array has two
  // entries, so it must be 0 or 1. A third row needs a larger array first.
  const auto toggle_row = [&](int which, const std::string& name, const std::string& description) -> El {
    return row<Message>({column<Message>({text(name).size(13).color(kWhite), text(description).size(10).color(kGrey)})
                             .spacing(2)
                             .width(Length::fill()),
                         toggle(s.toggles[which],
                                [which](bool on) {
                                  // The number is captured by value because the toggle calls this
                                  // after toggle_row() has returned.
                                  return Message{Toggled{which, on}};
                                })
                             .size(18)})
        .spacing(8)
        .align_y(Alignment::Center);
  };
  // The slider steps by 10 from 40, so the State's starting value of 140 lies on a step. Its label
  // has a fixed width, so going from "90px" to "100px" does not change the space the slider shares
  // with its own label. The accent and rules widgets show s.color and s.text, so a change is seen
  // only once update() has stored it.
  return column<Message>({
                             toggle_row(0, "Icon-only mode", "Collapsed groups as small icons"),
                             toggle_row(1, "Auto-hide", "Hide shelf when cursor moves away"),
                             row<Message>({label("Shelf width"),
                                           slider(40, 400, s.slider, [](double v) { return Message{SliderMoved{v}}; })
                                               .step(10)
                                               .track_height(16)
                                               .width(Length::fill_portion(3)),
                                           text(std::to_string(static_cast<int>(std::lround(s.slider))) + "px")
                                               .size(12)
                                               .color(kGrey)
                                               .width(60)})
                                 .spacing(8)
                                 .align_y(Alignment::Center),
                             row<Message>({label("Accent color"),
                                           pick_list(kColors, s.color,
                                                     [](std::string c) { return Message{ColorPicked{std::move(c)}}; })
                                               .text_size(13)
                                               .id("accent")})
                                 .spacing(8)
                                 .align_y(Alignment::Center),
                             text_input<Message>("e.g. Spotify.exe, Discord.exe", s.text)
                                 .on_input([](std::string t) { return Message{TextEdited{std::move(t)}}; })
                                 .on_submit(Submitted{})
                                 .size(13)
                                 .id("rules"),
                         })
      .spacing(10);
}

El images() {
  // One 32 by 32 picture serves all six samples, so any difference between them comes from
  // scaling. The last two share a 96 by 40 box and differ only in the fit: Fill stretches the
  // round icon to the box, three times as wide but only 1.25 times as high.
  const RgbaImage icon = sample_icon(32);
  return row<Message>({image(icon), image(icon).width(24).height(24), image(icon).width(20).height(20),
                       image(icon).width(64).height(64), image(icon).width(96).height(40),
                       image(icon).width(96).height(40).fit(ContentFit::Fill)})
      .spacing(10)
      .align_y(Alignment::Center);
}

El scrolling() {
  auto list = column<Message>().spacing(2).padding({0, 12, 0, 0});
  // Enough rows to overflow the list: with text of 11 and padding of 3 above and below, a row
  // needs about 17, so 14 rows and 13 gaps of 2 come to about 264, against a height of 96.
  for (int i = 1; i <= 14; ++i) {
    list.push(container<Message>(text("Row " + std::to_string(i)).size(11).color(kWhite))
                  .padding({3, 6})
                  .width(Length::fill())
                  .style(plain(Color{1, 1, 1, i % 2 ? 0.06f : 0.02f})));
  }
  auto strip = row<Message>().spacing(4);
  // Twelve tiles of 38 with 11 gaps of 4 are 500 wide. At the window's starting size a section has
  // 338 inside its padding, so the strip has something to scroll.
  for (int i = 0; i < 12; ++i) {
    // Runs from 0 to 11/12 and shifts the tiles from blue to red: the first has red 0.2 and blue
    // 0.9, the last red 0.75 and blue about 0.44.
    const float hue = static_cast<float>(i) / 12;
    strip.push(container<Message>(text(std::to_string(i + 1)).size(11).color(kWhite))
                   .center()
                   .width(38)
                   .height(38)
                   .style(plain(Color{0.2f + 0.6f * hue, 0.35f, 0.9f - 0.5f * hue, 0.9f}, {{}, 0, 6})));
  }
  ScrollbarStyle visible{Color{0.1f, 0.1f, 0.1f, 0.3f}, Color{0.3f, 0.3f, 0.35f, 0.5f}, 3};
  // This bar keeps a width of 10 but is paired below with a default ScrollbarStyle, unlike the
  // list's bar, which is given its colours.
  ScrollbarProperties invisible;
  invisible.width = 10;
  invisible.scroller_width = 10;
  return column<Message>({scrollable(list).height(96).width(Length::fill()).style(visible).id("gallery-list"),
                          scrollable(strip)
                              .horizontal()
                              .scrollbar(invisible)
                              .style(ScrollbarStyle{})
                              .width(Length::fill())
                              .id("gallery-strip")})
      .spacing(8);
}

El main_view(const State& s) {
  // Both columns fill, so they share the row equally: at a window width of 760, taking off 32 of
  // padding and 12 of spacing leaves 358 for each.
  const auto left =
      column<Message>({section("Buttons", buttons(s)), section("Text", texts()),
                       section("Boxes, borders, radii and alpha", boxes()), section("Lengths", lengths())})
          .spacing(10)
          .width(Length::fill());
  const auto right = column<Message>({section("Controls", controls(s)), section("Images", images()),
                                      section("Scrolling (wheel, drag, bar)", scrolling())})
                         .spacing(10)
                         .width(Length::fill());
  return container<Message>(
             column<Message>({text(kMainTitle).size(22).color(kWhite),
                              text("Every widget and style of the toolkit. Ticks: " + std::to_string(s.ticks))
                                  .size(11)
                                  .color(kGrey),
                              row<Message>({left, right}).spacing(12)})
                 .spacing(8)
                 .padding(16))
      .width(Length::fill())
      .height(Length::fill())
      .style(plain(Color{0, 0, 0, 0.7f}));
}

// Gives a card's number, which indexes card_names, and not its place in the strip. With nothing
// selected it is card 0, even after that card has been moved away from the top.
int renamed_card(const State& s) { return s.selected_card.value_or(0); }

// The field shows with the renamed card's name selected.
Task<Message> start_rename(State& s) {
  // The field is part of the view only while s.rename is set, so the text is stored before the
  // task that focuses the field is handed back. It is a copy: the card keeps its old name until
  // RenameEnded writes the new one.
  s.rename = s.card_names[renamed_card(s)];
  return Task<Message>(focus_input("rename"));
}

// Modifiers come in a fixed order whatever order they were pressed in, so Ctrl and Shift with the
// character "a" give "Ctrl+Shift+a". A key without a character is shown by its enum number.
std::string describe(const KeyPress& k) {
  std::string out;
  if (k.modifiers.control) out += "Ctrl+";
  if (k.modifiers.alt) out += "Alt+";
  if (k.modifiers.shift) out += "Shift+";
  if (k.modifiers.logo) out += "Win+";
  if (k.key.is_character()) return out + k.key.character;
  return out + "key " + std::to_string(static_cast<int>(k.key.named));
}

}  // namespace

// Fills rows from the top, four bytes a pixel in the order red, green, blue, alpha. The size must
// not be negative, since it is converted to an unsigned type for the buffer; 0 gives an empty
// picture.
RgbaImage sample_icon(int size) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
  const float c = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - c;
      const float dy = static_cast<float>(y) + 0.5f - c;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Alpha falls from 1 to 0 over the last pixel of the radius, which smooths the edge. For
      // size 32, c is 16: a distance of 14 or less is opaque, 14.5 gives 0.5, and 15 or more is
      // clear.
      const float inside = std::clamp(c - 1 - d, 0.0f, 1.0f);
      // Drives the gradient from 0 in the top row to just under 1 in the bottom one. For size 32,
      // red goes from 229 down to 81 and green from 127 up to 201, while blue stays at 242.
      const float t = static_cast<float>(y) / static_cast<float>(size);
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
      p[0] = static_cast<std::uint8_t>(255 * (0.3f + 0.6f * (1 - t)));
      p[1] = static_cast<std::uint8_t>(255 * (0.5f + 0.3f * t));
      p[2] = static_cast<std::uint8_t>(255 * 0.95f);
      p[3] = static_cast<std::uint8_t>(255 * inside);
      // A white mark in the middle shows that scaling keeps detail.
      if (std::fabs(dx) < c * 0.18f && std::fabs(dy) < c * 0.5f) p[0] = p[1] = p[2] = 255;
    }
  }
  return RgbaImage(static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(size), std::move(px));
}

// Applies one message to the State and returns the work that must follow, such as focusing a
// field, opening a menu or exiting; most branches have none and reach the empty task at the end. A
// message type without a branch ends there too, so a new one compiles but does nothing until it
// gets its own.
Task<Message> update(State& s, Message message) {
  return std::visit(
      [&](auto& m) -> Task<Message> {
        using M = std::decay_t<decltype(m)>;
        // The test must be made at compile time: the lambda is built once for each message type,
        // and a branch such as this one, which reads m.name, would not compile for types without
        // that field.
        if constexpr (std::is_same_v<M, ButtonClicked>) {
          ++s.clicks;
          s.last_event = "button " + m.name;
        } else if constexpr (std::is_same_v<M, CardClicked>) {
          // A click on the selected card deselects it, and a click on another moves the selection
          // there. The optional<int> is spelled out because nullopt and a plain int have no common
          // type.
          s.selected_card = s.selected_card == m.index ? std::nullopt : std::optional<int>(m.index);
          s.last_event = "card " + std::to_string(m.index);
        } else if constexpr (std::is_same_v<M, Toggled>) {
          s.toggles[m.which] = m.on;
          s.last_event = "toggle " + std::to_string(m.which) + (m.on ? " on" : " off");
        } else if constexpr (std::is_same_v<M, SliderMoved>) {
          s.slider = m.value;
          s.last_event = "slider " + std::to_string(static_cast<int>(std::lround(m.value)));
        } else if constexpr (std::is_same_v<M, ColorPicked>) {
          s.color = m.name;
          s.last_event = "color " + m.name;
        } else if constexpr (std::is_same_v<M, TextEdited>) {
          s.text = m.text;
          s.last_event = "text";
        } else if constexpr (std::is_same_v<M, Submitted>) {
          // The message carries no text; this relies on TextEdited having stored each edit in
          // s.text.
          s.last_event = "submitted " + s.text;
        } else if constexpr (std::is_same_v<M, Tick>) {
          // Leaves last_event alone, as a tick comes every second and would soon replace the last
          // action in the status line.
          ++s.ticks;
        } else if constexpr (std::is_same_v<M, WindowGone>) {
          // Clearing the id keeps later messages from using a closed window: CardMenuAsked checks
          // it before opening a menu there. With no strip the comparison is false.
          if (s.strip == m.id) s.strip.reset();
          // Only the main window ends the program, and only while exit_when_closed is set; closing
          // the strip leaves it running.
          if (m.id == s.main && s.exit_when_closed) return Task<Message>(exit());
        } else if constexpr (std::is_same_v<M, KeyReport>) {
          s.last_event = describe(m.press);
        } else if constexpr (std::is_same_v<M, CardDropped>) {
          drop_card(s, m);
        } else if constexpr (std::is_same_v<M, RenameStarted>) {
          return start_rename(s);
        } else if constexpr (std::is_same_v<M, CardRenameAsked>) {
          // Selects the card first because start_rename() and RenameEnded both find the card
          // through the selection.
          s.selected_card = m.index;
          return start_rename(s);
        } else if constexpr (std::is_same_v<M, CardMenuAsked>) {
          // The menu opens on the strip's window, so without one there is nothing to open it on.
          if (!s.strip) return {};
          const int card = m.index;
          // The choice arrives as a later message, so the callback holds its own copy of the
          // card's number instead of a reference into this message.
          return popup_menu<Message>(*s.strip, card_menu(s, card), [card](std::size_t item) {
            return Message{CardMenuChosen{card, item}};
          });
        } else if constexpr (std::is_same_v<M, CardMenuChosen>) {
          if (m.item == kRenameItem) {
            s.selected_card = m.index;
            return start_rename(s);
          }
          // The item numbers match the places in card_menu()'s list. The separator takes number 3,
          // which no test here matches, so it would change nothing.
          if (m.item == kMoveUpItem || m.item == kMoveDownItem) move_card(s, m.index, m.item == kMoveUpItem ? -1 : 1);
          if (m.item == kDeselectItem && s.selected_card == m.index) s.selected_card.reset();
        } else if constexpr (std::is_same_v<M, RenameEdited>) {
          // An edit that arrives after the rename has ended is dropped; storing it would bring the
          // field back.
          if (s.rename) s.rename = m.text;
        } else if constexpr (std::is_same_v<M, RenameEnded>) {
          // An empty name is never stored, so the card then keeps its old one. The field closes in
          // either case.
          if (m.keep && s.rename && !s.rename->empty()) s.card_names[renamed_card(s)] = *s.rename;
          s.rename.reset();
        }
        return {};
      },
      message);
}

Element<Message> view(const State& s, WindowId window) {
  // Any window other than the strip gets the main view, also once the strip's id has been cleared.
  if (s.strip && window == *s.strip) return strip_view(s);
  return main_view(s);
}

std::string title(const State& s, WindowId window) { return s.strip && window == *s.strip ? kStripTitle : kMainTitle; }

// Does not depend on the State, so the same three sources stay on for the whole run. Each of them
// only wraps what it gets in a Message, leaving every decision to update().
Subscription<Message> subscription(const State&) {
  return Subscription<Message>::batch({
      every(std::chrono::seconds(1), [](Instant) { return Message{Tick{}}; }),
      window_closed([](WindowId id) { return Message{WindowGone{id}}; }),
      key_presses([](const KeyPress& k) { return std::optional<Message>(KeyReport{k}); }),
  });
}

// Holds only the functions; the State they work on comes from boot().
Program<State, Message> program() {
  Program<State, Message> p;
  p.update = update;
  p.view = view;
  p.title = title;
  p.subscription = subscription;
  return p;
}

// Returns the State together with the task built from what window::open() gave for each window.
// The two belong together, since the State holds the ids of the windows in that task.
Boot boot(bool with_strip, Point strip_position) {
  Boot b;
  WindowSettings main;
  main.size = {760, 640};
  main.position = WindowPosition::centered();
  main.accepts_file_drops = true;
  main.icon = sample_icon(32);
  auto [main_id, open_main] = window::open(main);
  b.state.main = main_id;
  b.task.append(open_main);
  // Without the strip s.strip stays empty, which view(), title() and the card menu each check for.
  if (with_strip) {
    WindowSettings strip;
    strip.size = {200, 1000};
    strip.position = WindowPosition::at(strip_position);
    strip.resizable = false;
    strip.decorations = false;
    strip.transparent = true;
    strip.level = WindowLevel::AlwaysOnTop;
    strip.shown_in_taskbar = false;
    strip.close_on_request = false;
    auto [strip_id, open_strip] = window::open(strip);
    b.state.strip = strip_id;
    b.task.append(open_strip);
  }
  return b;
}

}  // namespace tessaron::ui::gallery

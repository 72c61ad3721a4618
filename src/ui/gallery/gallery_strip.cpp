/*
 * Builds the strip window from the State and holds the changes that its cards ask for. A card's
 * callbacks only send messages; update() receives them and calls drop_card(), card_menu() or
 * move_card(). Cards are known by a fixed number, which indexes card_names, while card_order alone
 * holds their places, so moving a card never touches its name or the selection.
 */
#include "ui/gallery/gallery_strip.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ui/gallery/gallery_look.h"

namespace tessaron::ui::gallery {

namespace {

using El = Element<Message>;

ButtonStyle card_style() {
  return {plain(std::nullopt, {{}, 0, 6}),
          plain(Color{0.25f, 0.28f, 0.35f, 0.25f}, {Color{0.35f, 0.55f, 0.95f, 0.35f}, 1, 6}),
          plain(Color{0.2f, 0.22f, 0.3f, 0.35f}, {Color{0.29f, 0.62f, 1.0f, 0.5f}, 1.5f, 6}), std::nullopt};
}

// The card's name; a double click on it renames the card.
El label(const State& s, int index) {
  const Appearance none = plain(std::nullopt);
  return button<Message>(text(s.card_names[index]).size(13).color(kWhite))
      .padding(0)
      .style({none, none, none, std::nullopt})
      .on_double_click(CardRenameAsked{index})
      .id("card-label-" + std::to_string(index));
}

El card(const State& s, int index) {
  const bool active = s.selected_card == index;
  const Color accent = accent_of(s.color);
  // Sample counts that repeat 1, 2, 3 down the card numbers: card 0 has 1, card 2 has 3 and card 3
  // has 1 again.
  const int windows = index % 3 + 1;
  const auto header = row<Message>({image(sample_icon(32)).width(20).height(20), label(s, index),
                                    dot(6, index % 2 ? Color{0.95f, 0.75f, 0.1f, 1} : Color{0.2f, 0.85f, 0.35f, 1})})
                          .spacing(4)
                          .align_y(Alignment::Center);
  const auto slot = container<Message>(space())
                        .width(Length::fill())
                        .height(70)
                        .style(plain(Color{1, 1, 1, 0.04f}, {Color{1, 1, 1, 0.12f}, 1, 4}))
                        .id("slot-" + std::to_string(index));
  const auto body =
      column<Message>({header, slot, badge(windows == 1 ? "1 window" : std::to_string(windows) + " windows")})
          .spacing(4)
          .padding(6);
  // The ids are made from the card's number, so they stay with the card when it moves. The
  // selected card is marked by a border 2 wide in the accent colour instead of the grey one of 1.
  return button<Message>(container<Message>(body)
                             .width(Length::fill())
                             .style(plain(Color{0.05f, 0.05f, 0.08f, 0.55f},
                                          active ? Border{accent, 2, 6} : Border{Color{0.2f, 0.2f, 0.2f, 0.3f}, 1, 6})))
      .padding(0)
      .style(card_style())
      .on_press(CardClicked{index})
      .on_right_press(CardMenuAsked{index})
      .draggable(index)
      .drop_edges(Axis::Vertical)
      .on_drop([index](int dragged, DropPlace place) -> std::optional<Message> {
        // A card dropped on itself sends nothing. drop_card() relies on this: it removes the card
        // before it looks for the target again, so the two must differ.
        if (dragged == index) return std::nullopt;
        return Message{CardDropped{dragged, index, place}};
      })
      .id("card-" + std::to_string(index));
}

}  // namespace

Element<Message> strip_view(const State& s) {
  auto dots = column<Message>().spacing(3);
  // Five dots of 3 with four gaps of 3 are 27 high, which fits the 30 of the box above the cards.
  for (int i = 0; i < 5; ++i)
    dots.push(container<Message>(space(3, 3)).style(plain(Color{0.55f, 0.55f, 0.6f, 0.7f}, {{}, 0, 1.5f})));
  auto cards = column<Message>().spacing(4).padding(4);
  for (const int i : s.card_order) cards.push(card(s, i));
  ScrollbarProperties bar;
  bar.width = 10;
  bar.scroller_width = 10;
  return container<Message>(
             column<Message>({container<Message>(dots).center().width(Length::fill()).height(30),
                              scrollable(cards).scrollbar(bar).style(ScrollbarStyle{}).height(Length::fill())}))
      .width(Length::fill())
      .height(Length::fill());
}

void drop_card(State& s, const CardDropped& d) {
  auto& order = s.card_order;
  const auto card = std::find(order.begin(), order.end(), d.card);
  const auto target = std::find(order.begin(), order.end(), d.target);
  // A number that is not in the strip leaves the order and last_event as they were.
  if (card == order.end() || target == order.end()) return;
  if (d.place == DropPlace::Onto) {
    std::iter_swap(card, target);
  } else {
    order.erase(card);
    // The target is looked up again because erase() invalidates the iterators and shifts the cards
    // behind. Dropping 0 after 2 in 0, 1, 2, 3 leaves 1, 2, 3, finds 2 at place 1 and inserts at
    // place 2, giving 1, 2, 0, 3.
    const auto at = std::find(order.begin(), order.end(), d.target) + (d.place == DropPlace::After ? 1 : 0);
    order.insert(at, d.card);
  }
  s.last_event = "card " + std::to_string(d.card) + (d.place == DropPlace::Onto ? " swapped" : " moved");
}

std::vector<MenuItem> card_menu(const State& s, int card) {
  const auto& order = s.card_order;
  const auto at = std::find(order.begin(), order.end(), card);
  const bool first = at == order.begin();
  // The test for end() must come first, as at + 1 is not valid there.
  const bool last = at == order.end() || at + 1 == order.end();
  return {
      {"Rename"}, {"Move up", !first}, {"Move down", !last}, {"", true, true}, {"Deselect", s.selected_card == card}};
}

void move_card(State& s, int card, int by) {
  auto& order = s.card_order;
  const auto at = std::find(order.begin(), order.end(), card);
  if (at == order.end()) return;
  const auto index = at - order.begin();
  const auto next = index + by;
  // The place is signed, so moving the top card up gives -1 and is caught here; with eight cards,
  // moving the last one down gives 8 and is caught too.
  if (next < 0 || next >= static_cast<std::ptrdiff_t>(order.size())) return;
  std::iter_swap(at, order.begin() + next);
  s.last_event = "card " + std::to_string(card) + (by < 0 ? " up" : " down");
}

}  // namespace tessaron::ui::gallery

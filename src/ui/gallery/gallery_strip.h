#pragma once
// The gallery's strip of cards: its view, and what dragging a card and a
// card's menu do to the state.

#include <cstddef>
#include <vector>

#include "ui/gallery/gallery.h"

namespace tessaron::ui::gallery {

Element<Message> strip_view(const State& s);

// A card dropped beside another moves there; dropped onto it, the two swap.
void drop_card(State& s, const CardDropped& d);

// The items of a card's menu, which its right press opens: "Rename", "Move
// up" and "Move down" (not at the ends), a separator, and "Deselect" (only
// for the selected card).
inline constexpr std::size_t kRenameItem = 0;
inline constexpr std::size_t kMoveUpItem = 1;
inline constexpr std::size_t kMoveDownItem = 2;
inline constexpr std::size_t kDeselectItem = 4;
std::vector<MenuItem> card_menu(const State& s, int card);

// Moves the card one place up the strip (`by` -1) or down (1), when it can.
void move_card(State& s, int card, int by);

}  // namespace tessaron::ui::gallery

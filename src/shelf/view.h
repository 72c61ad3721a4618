#pragma once
// What the shelf window shows: the first-run welcome card, or the shelf (a grab handle above a scrolling strip
// of group cards). A pure function of the state, apart from a render counter
// that paces a diagnostic line.

#include <cstdint>
#include <optional>
#include <string>

#include "shelf/cards.h"
#include "shelf/state.h"

namespace tessaron::shelf {

ShelfElement view(const ShelfState& state, ui::WindowId window);

// --- Parts, for tests ----------------------------------------------------------
enum class CardKind : std::uint8_t {
  None,
  ExpandedTopPanel,
  ExpandedCard,
  CompactTile,
  CollapsedTopCard,
  CollapsedCard
};

CardKind card_kind(const ShelfState& state, const WindowGroup& group);
// The length the expanded card gets on a side dock: what is left after the
// handle strip and one compact tile per other group.
std::uint32_t expanded_card_length(const ShelfState& state);

ShelfElement welcome_card();
ShelfElement grab_handle(bool top);
ShelfElement shelf_layout(const ShelfState& state);
// "Moved notepad.exe to Work · Undo", for ten seconds after an edit the shelf asked for.
std::optional<ShelfElement> undo_note(const ShelfState& state);

// Whether the expanded render with this counter value is logged: the first 10, then every 20th.
bool expanded_render_log_due(std::uint32_t count);
std::string expanded_render_line(const ShelfState& state);

}  // namespace tessaron::shelf

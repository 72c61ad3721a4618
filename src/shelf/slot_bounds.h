#pragma once
// Measuring the thumbnail slots: every tick asks the toolkit for the visible
// bounds of each slot widget, and each changed answer is stored in
// shared_bounds, where the worker reads it for the compositor thumbnails.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shelf/state.h"

namespace tessaron::shelf {

// The slot keys in shelf order: the expanded group's window rows instead of
// its own card, every other group's card.
std::vector<std::string> slot_keys(const ShelfState& state);

// One visible-bounds query per slot key, each answered by SlotBoundsMeasured;
// counts the query in the state.
ShelfTask query_bounds(ShelfState& state);

// A measured slot (truncated to whole pixels: its whole rectangle and the part
// in view) to store under its key, when it differs from the last one stored;
// a slot out of view is stored as shown nowhere. Once the last answer of the
// queries sent is in, a round that stored anything tells the worker to place
// the thumbnails. The "[bounds]" line, about the part in view, is written only
// when the answer differs from the last one logged for the key.
ShelfTask handle_slot_bounds(ShelfState& state, const std::string& key, const std::optional<ui::WidgetBounds>& bounds);

// Whether the query with this sequence number is logged: the first 20, then every 8th.
bool query_log_due(std::uint32_t sequence);

}  // namespace tessaron::shelf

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

// A measured rectangle (truncated to whole pixels) to store under its key, when
// it differs from the last one stored; a slot that is not visible keeps its
// last rectangle. The "[bounds]" line is written only when the answer differs
// from the last one logged for the key.
ShelfTask handle_slot_bounds(ShelfState& state, const std::string& key, const std::optional<ui::Rectangle>& rect);

// Whether the query with this sequence number is logged: the first 20, then every 8th.
bool query_log_due(std::uint32_t sequence);

}  // namespace tessaron::shelf

#include "shelf/slot_bounds.h"

#include <cmath>
#include <limits>

#include "core/log.h"
#include "shelf/effects.h"
#include "shelf/log_text.h"
#include "ui/geometry.h"

namespace tessaron::shelf {
namespace {

// Whether this answer differs from the last one logged for the key; remembers it if so.
bool answer_changed(ShelfState& state, const std::string& key, const std::optional<std::string>& answer) {
  const auto [entry, inserted] = state.logged_bounds.try_emplace(key, answer);
  if (inserted) return true;
  if (entry->second == answer) return false;
  entry->second = answer;
  return true;
}

}  // namespace

std::vector<std::string> slot_keys(const ShelfState& state) {
  std::vector<std::string> keys;
  keys.reserve(state.groups.size());
  for (const auto& group : state.groups) {
    if (state.expanded && group.id == state.expanded_group) {
      for (std::size_t i = 0; i < group.windows.size(); ++i) keys.push_back(window_slot_key(group.id, i));
    } else {
      keys.push_back(group_slot_key(group.id));
    }
  }
  return keys;
}

bool query_log_due(std::uint32_t sequence) { return sequence < 20 || sequence % 8 == 0; }

ShelfTask query_bounds(ShelfState& state) {
  std::vector<std::string> keys = slot_keys(state);
  const std::uint32_t sequence = state.bounds_queries++;
  if (query_log_due(sequence)) {
    log::info(log::kShelf, "[query_bounds] #" + std::to_string(sequence) + " querying " + std::to_string(keys.size()) +
                               " IDs: " + text::quoted_list(keys) +
                               ", expanded=" + text::optional_short_id(state.expanded_id()));
  }
  std::vector<ShelfTask> queries;
  queries.reserve(keys.size());
  // Every tick asks again: each key moves into its query rather than being copied.
  for (auto& key : keys) {
    std::string widget = key;
    queries.push_back(ui::visible_bounds(std::move(widget), [key = std::move(key)](std::optional<ui::Rectangle> rect) {
      return ShelfMessage(SlotBoundsMeasured{key, rect});
    }));
  }
  return ShelfTask::batch(std::move(queries));
}

ShelfTask handle_slot_bounds(ShelfState& state, const std::string& key, const std::optional<ui::Rectangle>& rect) {
  const char* container = is_window_slot_key(key) ? "true" : "false";
  // Every tick measures every slot again; only a changed answer is worth a line.
  if (!rect) {
    if (answer_changed(state, key, std::nullopt)) {
      log::warn(log::kShelf, "[bounds] NONE for id=" + short_slot_key(key) + " expanded_container=" + container +
                                 " expanded_group=" + text::optional_short_id(state.expanded_id()));
    }
    return {};
  }
  const std::string logged_rect =
      "(" + whole(rect->x) + "," + whole(rect->y) + "," + whole(rect->width) + "x" + whole(rect->height) + ")";
  if (answer_changed(state, key, logged_rect)) {
    log::info(log::kShelf, "[bounds] MEASURED id=" + short_slot_key(key) + " rect=" + logged_rect +
                               " expanded_container=" + container);
  }
  const Rect pixels = ui::whole_pixels(*rect);
  // The shelf is the map's only writer, so an unchanged rectangle is already there.
  const auto [entry, inserted] = state.stored_bounds.try_emplace(key, pixels);
  if (!inserted && entry->second == pixels) return {};
  entry->second = pixels;
  return store_slot_bounds(state, key, pixels);
}

}  // namespace tessaron::shelf

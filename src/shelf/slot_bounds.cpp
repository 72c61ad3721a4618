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
  state.bounds_awaited += keys.size();
  // Every layout asks again: each key moves into its query rather than being copied.
  for (auto& key : keys) {
    std::string widget = key;
    queries.push_back(ui::widget_bounds(std::move(widget), [key = std::move(key)](std::optional<ui::WidgetBounds> b) {
      return ShelfMessage(SlotBoundsMeasured{key, b});
    }));
  }
  return ShelfTask::batch(std::move(queries));
}

namespace {

// The "[bounds]" line for an answer, written only when it differs from the last one for the key.
void log_answer(ShelfState& state, const std::string& key, const std::optional<ui::Rectangle>& rect) {
  const char* container = is_window_slot_key(key) ? "true" : "false";
  if (!rect) {
    if (answer_changed(state, key, std::nullopt)) {
      log::warn(log::kShelf, "[bounds] NONE for id=" + short_slot_key(key) + " expanded_container=" + container +
                                 " expanded_group=" + text::optional_short_id(state.expanded_id()));
    }
    return;
  }
  const std::string logged_rect =
      "(" + whole(rect->x) + "," + whole(rect->y) + "," + whole(rect->width) + "x" + whole(rect->height) + ")";
  if (answer_changed(state, key, logged_rect)) {
    log::info(log::kShelf, "[bounds] MEASURED id=" + short_slot_key(key) + " rect=" + logged_rect +
                               " expanded_container=" + container);
  }
}

// The area to store for an answer: a slot not laid out keeps the whole
// rectangle it had, shown nowhere.
SlotArea area_of(const ShelfState& state, const std::string& key, const std::optional<ui::WidgetBounds>& bounds) {
  if (!bounds) {
    const auto known = state.stored_bounds.find(key);
    return SlotArea::of(known == state.stored_bounds.end() ? Rect{} : known->second.whole, std::nullopt);
  }
  std::optional<Rect> visible;
  if (bounds->visible) visible = ui::whole_pixels(*bounds->visible);
  return SlotArea::of(ui::whole_pixels(bounds->whole), visible);
}

}  // namespace

ShelfTask handle_slot_bounds(ShelfState& state, const std::string& key, const std::optional<ui::WidgetBounds>& bounds) {
  // Every layout measures every slot again; only a changed answer is worth a line.
  log_answer(state, key, bounds ? bounds->visible : std::nullopt);
  std::vector<ShelfTask> tasks;
  const SlotArea area = area_of(state, key, bounds);
  // The shelf is the map's only writer, so an unchanged area is already there.
  // A slot out of view is stored too: its live picture must go, not stay
  // over whatever card took its place.
  const auto [entry, inserted] = state.stored_bounds.try_emplace(key, area);
  if (inserted || entry->second != area) {
    entry->second = area;
    state.bounds_moved = true;
    tasks.push_back(store_slot_bounds(state, key, area));
  }
  if (state.bounds_awaited > 0) --state.bounds_awaited;
  // The round's last answer: the worker places the thumbnails from the whole new layout at once.
  if (state.bounds_awaited == 0 && state.bounds_moved) {
    state.bounds_moved = false;
    tasks.push_back(send_to_worker(state, PlaceThumbnails{}));
  }
  return ShelfTask::batch(std::move(tasks));
}

}  // namespace tessaron::shelf

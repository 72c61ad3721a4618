/*
 * Formats the log lines for one slot choice and returns them, so that the caller can compare them
 * with the previous poll's. The "Updating" line is always filled; the others depend on the choice
 * having rows for an expanded group.
 */
#include "worker/thumbnail_lines.h"

#include <fmt/format.h>

#include <string_view>

#include "core/log_format.h"

namespace tessaron {
namespace {

// The warnings about the expanded group's rows name a key by its first 12 characters.
std::string row_key_start(std::string_view key) { return std::string(key.substr(0, 12)); }

}  // namespace

ThumbnailLines thumbnail_lines(const SlotChoice& choice, const SlotBounds& bounds,
                               const std::optional<GroupId>& expanded) {
  ThumbnailLines lines;
  if (const auto& rows = choice.rows) {
    // One warning for each row listed as zero-sized, giving the whole area's size and not the
    // visible part's.
    for (const auto& [key, area] : rows->zero_sized) {
      lines.zero_sized.push_back(fmt::format("[bg-thumb] Expanded bound key={} has zero size: {}x{}",
                                             row_key_start(key), area.whole.width, area.whole.height));
    }
    std::vector<std::string> all_keys;
    // Names every measured rectangle, not just the expanded group's, so a missing row's key can be
    // compared with the keys that did arrive.
    for (const auto& [key, area] : bounds) all_keys.push_back(short_slot_key(key));
    lines.expanded = fmt::format("[bg-thumb] EXPANDED group={}: {} windows, {} bounds found, {} missing, all_keys={}",
                                 rows->group.short_text(), rows->windows, rows->found, rows->missing.size(),
                                 text::quoted_list(all_keys));
    // Left unset when no row is missing, so no warning with an empty list appears.
    if (!rows->missing.empty()) {
      std::vector<std::string> missing;
      for (const auto& key : rows->missing) missing.push_back(row_key_start(key));
      lines.missing = "[bg-thumb] Missing expanded bound keys: " + text::quoted_list(missing);
    }
  }
  lines.updating = fmt::format("[bg-thumb] Updating {} groups with {} slot_bounds (expanded={})", choice.slots.size(),
                               choice.rects.size(), text::optional_short_id(expanded));
  return lines;
}

}  // namespace tessaron

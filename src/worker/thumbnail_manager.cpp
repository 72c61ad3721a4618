#include "worker/thumbnail_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "core/log.h"
#include "core/shared_state.h"
#include "desktop/thumbnail_layout.h"

namespace tessaron {
namespace {

// A fast poll logs the first 50 layouts and then one in 100.
bool layout_line_due(std::uint64_t count_before) { return count_before < 50 || count_before % 100 == 0; }

}  // namespace

std::vector<WindowHandle> ThumbnailManager::sources_in(std::string_view key) const {
  std::vector<WindowHandle> sources;
  if (const auto found = slots_.find(std::string(key)); found != slots_.end()) {
    for (const auto& thumbnail : found->second) sources.push_back(thumbnail.source);
  }
  return sources;
}

std::vector<WindowHandle> ThumbnailManager::live_sources() const {
  std::vector<WindowHandle> sources;
  for (const auto& [key, thumbnails] : slots_) {
    for (const auto& thumbnail : thumbnails) sources.push_back(thumbnail.source);
  }
  std::sort(sources.begin(), sources.end());
  sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
  return sources;
}

void ThumbnailManager::forget_all() {
  // Unregistering a handle of the compositor that ended fails and harms nothing.
  slots_.clear();
}

void ThumbnailManager::update(WindowHandle destination, std::span<const ThumbnailSlot> slots,
                              std::span<const SlotRect> bounds) {
  std::unordered_map<std::string_view, Rect> rect_of;
  rect_of.reserve(bounds.size());
  for (const auto& bound : bounds) rect_of.insert_or_assign(bound.key, bound.rect);
  std::unordered_set<std::string_view> wanted;
  wanted.reserve(slots.size());
  for (const auto& slot : slots) wanted.insert(slot.key);

  const auto count_before = slots_.size();
  for (auto entry = slots_.begin(); entry != slots_.end();) {
    if (wanted.contains(entry->first)) {
      ++entry;
      continue;
    }
    log::info(log::kThumbnail, fmt::format("[thumb_mgr] Dropping slot {} ({} thumbnails)", short_slot_key(entry->first),
                                           entry->second.size()));
    entry = slots_.erase(entry);  // unregisters its thumbnails
  }
  if (slots_.size() != count_before) {
    log::info(log::kThumbnail, fmt::format("[thumb_mgr] Slots: {} -> {} after retain", count_before, slots_.size()));
  }

  for (const auto& slot : slots) {
    const auto rect = rect_of.find(slot.key);
    // Unmeasured: leave whatever the compositor shows now.
    if (rect == rect_of.end()) continue;
    auto& thumbnails = slots_[slot.key];
    std::erase_if(thumbnails, [&](const SlotThumbnail& thumbnail) {
      return std::find(slot.windows.begin(), slot.windows.end(), thumbnail.source) == slot.windows.end();
    });
    register_missing(destination, slot, thumbnails);
    if (!thumbnails.empty()) lay_out(rect->second, thumbnails);
  }
}

void ThumbnailManager::register_missing(WindowHandle destination, const ThumbnailSlot& slot,
                                        std::vector<SlotThumbnail>& thumbnails) {
  for (const auto window : slot.windows) {
    const bool present = std::any_of(thumbnails.begin(), thumbnails.end(),
                                     [&](const SlotThumbnail& thumbnail) { return thumbnail.source == window; });
    if (present) continue;
    // A refusal (no compositor, a window that is gone) is retried at the next update.
    const auto handle = compositor_.register_thumbnail(destination, window);
    if (!handle || *handle == 0) continue;
    log::info(log::kThumbnail, fmt::format("[thumb_mgr] Registered new DWM thumbnail for hwnd={} in slot", window));
    thumbnails.push_back(SlotThumbnail{{}, window, Registration(compositor_, *handle)});
  }
}

void ThumbnailManager::lay_out(Rect slot_rect, std::vector<SlotThumbnail>& thumbnails) {
  if (!slot_holds_thumbnails(slot_rect)) return;
  const auto count = thumbnails.size();
  for (std::size_t index = 0; index < count; ++index) {
    auto& thumbnail = thumbnails[index];
    const auto source = compositor_.query_source_size(thumbnail.registration.handle()).value_or(SourceSize{});
    const auto placement = place_thumbnail(slot_rect, index, count, source);
    const auto& dest = placement.destination;

    if (layout_line_due(layouts_done_++)) {
      log::info(
          log::kThumbnail,
          fmt::format("[layout_slot] i={}/{} src_size={}x{} surface_ready={} dest=({},{},{}x{}) slot=({},{},{}x{})",
                      index, count, std::max(source.width, 0), std::max(source.height, 0), placement.surface_ready,
                      dest.x, dest.y, dest.width, dest.height, slot_rect.x, slot_rect.y, slot_rect.width,
                      slot_rect.height));
    }

    // A source that is not composed yet may change size any moment, so it is re-sent until it is.
    if (placement.surface_ready && dest == thumbnail.last_destination) continue;
    // Stored before the call: a failed update is not retried until something moves.
    thumbnail.last_destination = dest;
    compositor_.place_thumbnail(thumbnail.registration.handle(), dest, placement.opacity);
  }
}

}  // namespace tessaron

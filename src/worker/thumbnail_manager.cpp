/*
 * Keeps one stack of DWM thumbnails per slot and brings it in line with the wanted slots at each
 * update. update drops slots no longer wanted, removes and registers thumbnails to match each
 * measured slot's windows, then lays the stack out or hides it. A thumbnail that fails is
 * registered again once; if that fails too, it leaves the stack and its window is marked in
 * fallen_back_ until a thumbnail of it is shown again. last_view remembers what the compositor was
 * last given, so unchanged thumbnails cost no placement call.
 */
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
  // unique removes only neighbouring duplicates, so the list is sorted first: 7, 3, 7 becomes 3,
  // 7.
  std::sort(sources.begin(), sources.end());
  sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
  return sources;
}

void ThumbnailManager::forget_all() {
  // Unregistering a handle of the compositor that ended fails and harms nothing.
  slots_.clear();
  // With the marks gone, a window that fails again later is logged again.
  fallen_back_.clear();
}

void ThumbnailManager::update(WindowHandle destination, std::span<const ThumbnailSlot> slots,
                              std::span<const SlotRect> bounds) {
  // The keys are views into `bounds` and `slots`, so these lookups must not outlive the call. If a
  // key occurs twice in `bounds`, the later area wins.
  std::unordered_map<std::string_view, SlotArea> area_of;
  area_of.reserve(bounds.size());
  for (const auto& bound : bounds) area_of.insert_or_assign(bound.key, bound.area);
  std::unordered_set<std::string_view> wanted;
  wanted.reserve(slots.size());
  for (const auto& slot : slots) wanted.insert(slot.key);

  const auto count_before = slots_.size();
  for (auto entry = slots_.begin(); entry != slots_.end();) {
    if (wanted.contains(entry->first)) {
      ++entry;
      continue;
    }
    // Logged before the erase, which destroys the key and the thumbnails the line reads.
    log::info(log::kThumbnail, fmt::format("[thumb_mgr] Dropping slot {} ({} thumbnails)", short_slot_key(entry->first),
                                           entry->second.size()));
    entry = slots_.erase(entry);  // unregisters its thumbnails
  }
  if (slots_.size() != count_before) {
    log::info(log::kThumbnail, fmt::format("[thumb_mgr] Slots: {} -> {} after retain", count_before, slots_.size()));
  }

  for (const auto& slot : slots) {
    const auto area = area_of.find(slot.key);
    // Unmeasured: leave whatever the compositor shows now.
    if (area == area_of.end()) continue;
    // Creates the slot on first use. The entry stays even if every registration is refused, and
    // the next update tries again.
    auto& thumbnails = slots_[slot.key];
    std::erase_if(thumbnails, [&](const SlotThumbnail& thumbnail) {
      return std::find(slot.windows.begin(), slot.windows.end(), thumbnail.source) == slot.windows.end();
    });
    // Comes after the removal above, so the stack then holds only windows of this slot. New
    // thumbnails go to the end: a stack of A and C that gains B becomes A, C, B, whatever the
    // order in slot.windows.
    register_missing(destination, slot, thumbnails);
    if (!thumbnails.empty()) lay_out(destination, area->second, thumbnails);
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
    // A handle of 0 counts as a refusal, like no handle at all.
    if (!handle || *handle == 0) continue;
    // A window left to its still picture would say so at every update.
    if (!fallen_back_.contains(window)) {
      log::info(log::kThumbnail, fmt::format("[thumb_mgr] Registered new DWM thumbnail for hwnd={} in slot", window));
    }
    thumbnails.push_back(SlotThumbnail{std::nullopt, window, Registration(compositor_, *handle)});
  }
}

void ThumbnailManager::lay_out(WindowHandle destination, const SlotArea& area, std::vector<SlotThumbnail>& thumbnails) {
  // Scrolled away: the compositor would still draw the pictures over whatever took the slot's place.
  if (!area.in_view) {
    hide_stack(destination, thumbnails);
    return;
  }
  // A slot too small for thumbnails is left as it is: its thumbnails stay registered with the view
  // they last had.
  if (!slot_holds_thumbnails(area.whole)) return;
  // place_stack returns false only after removing a thumbnail, so the loop ends at the latest with
  // an empty stack. The rest are placed anew because position depends on index and count: if the
  // second of three fails, the others become 0 and 1 of 2.
  while (!thumbnails.empty() && !place_stack(destination, area, thumbnails)) {
  }
}

bool ThumbnailManager::place_stack(WindowHandle destination, const SlotArea& area,
                                   std::vector<SlotThumbnail>& thumbnails) {
  // Every thumbnail is asked its size at every update: a failure is how a
  // registration that died with the compositor shows, since from Windows 8 on
  // no message says the compositor restarted.
  std::vector<SourceSize> reported(thumbnails.size());
  for (std::size_t index = 0; index < thumbnails.size(); ++index) {
    const auto size = reported_size(destination, thumbnails[index]);
    if (!size) {
      // Has to come before the erase, which destroys the element the handle is read from.
      fall_back(thumbnails[index].source);
      thumbnails.erase(thumbnails.begin() + static_cast<std::ptrdiff_t>(index));
      return false;
    }
    reported[index] = *size;
  }

  const auto count = thumbnails.size();
  for (std::size_t index = 0; index < count; ++index) {
    auto& thumbnail = thumbnails[index];
    // Two sizes are in play: the fitting size decides where the thumbnail goes, while view_in
    // below gets the size the compositor reported.
    const auto fitting = fitting_size(thumbnail.source, reported[index]);
    const auto placement = place_thumbnail(area.whole, index, count, fitting);
    const auto& dest = placement.destination;
    const Rect& slot_rect = area.whole;

    // The counter goes up for every layout, logged or not: counts 0 to 49 are logged, then 100,
    // 200 and so on.
    if (layout_line_due(layouts_done_++)) {
      log::info(
          log::kThumbnail,
          fmt::format("[layout_slot] i={}/{} src_size={}x{} surface_ready={} dest=({},{},{}x{}) slot=({},{},{}x{})",
                      index, count, std::max(fitting.width, 0), std::max(fitting.height, 0), placement.surface_ready,
                      dest.x, dest.y, dest.width, dest.height, slot_rect.x, slot_rect.y, slot_rect.width,
                      slot_rect.height));
    }

    const auto view = view_in(placement, area.visible(), reported[index]);
    // A source that is not composed yet may change size any moment, so it is re-sent until it is.
    if (placement.surface_ready && thumbnail.last_view == view) continue;
    if (!show(destination, thumbnail, view)) {
      fall_back(thumbnail.source);
      thumbnails.erase(thumbnails.begin() + static_cast<std::ptrdiff_t>(index));
      return false;
    }
  }
  return true;
}

void ThumbnailManager::hide_stack(WindowHandle destination, std::vector<SlotThumbnail>& thumbnails) {
  const auto count = thumbnails.size();
  std::vector<SlotThumbnail> kept;
  kept.reserve(count);
  for (std::size_t index = 0; index < count; ++index) {
    auto& thumbnail = thumbnails[index];
    // Takes index and count from the stack as it was on entry, so a failure partway does not shift
    // the opacity of those after it.
    const ThumbnailView hidden{
        .destination = {}, .source = std::nullopt, .opacity = thumbnail_opacity(index, count), .visible = false};
    // A thumbnail that is already hidden matches its last view and needs no call, so a slot that
    // stays out of view costs nothing here.
    if (thumbnail.last_view != hidden && !show(destination, thumbnail, hidden)) {
      fall_back(thumbnail.source);
      continue;
    }
    kept.push_back(std::move(thumbnail));
  }
  // Those that could not be hidden were not moved to `kept`; this assignment destroys them, which
  // ends their registrations.
  thumbnails = std::move(kept);
}

std::optional<SourceSize> ThumbnailManager::reported_size(WindowHandle destination, SlotThumbnail& thumbnail) {
  if (const auto size = compositor_.query_source_size(thumbnail.registration.handle())) return size;
  // One new registration and one more query; a second failure gives no size, and place_stack then
  // drops the thumbnail.
  if (!register_again(destination, thumbnail)) return std::nullopt;
  return compositor_.query_source_size(thumbnail.registration.handle());
}

bool ThumbnailManager::show(WindowHandle destination, SlotThumbnail& thumbnail, const ThumbnailView& view) {
  bool shown = compositor_.place_thumbnail(thumbnail.registration.handle(), view);
  if (!shown && register_again(destination, thumbnail)) {
    shown = compositor_.place_thumbnail(thumbnail.registration.handle(), view);
  }
  if (!shown) return false;
  // Set only after success and after register_again, which resets it. Recording a view that failed
  // would make later updates skip sending it.
  thumbnail.last_view = view;
  // erase returns 1 only for a window that had been marked, so the line appears once per recovery.
  if (fallen_back_.erase(thumbnail.source) > 0) {
    log::info(log::kThumbnail, fmt::format("[thumb_mgr] The live thumbnail of hwnd={} is back", thumbnail.source));
  }
  return true;
}

bool ThumbnailManager::register_again(WindowHandle destination, SlotThumbnail& thumbnail) {
  if (!fallen_back_.contains(thumbnail.source)) {
    log::info(log::kThumbnail,
              fmt::format("[thumb_mgr] The compositor lost the thumbnail of hwnd={}; registering it again",
                          thumbnail.source));
  }
  // The old registration goes first: unregistering a dead one fails and harms nothing.
  thumbnail.registration = Registration(compositor_, 0);
  // The new registration has not been given a view yet; keeping the old one would let the
  // comparison in place_stack skip it and leave it unplaced.
  thumbnail.last_view.reset();
  const auto handle = compositor_.register_thumbnail(destination, thumbnail.source);
  if (!handle || *handle == 0) return false;
  thumbnail.registration = Registration(compositor_, *handle);
  return true;
}

SourceSize ThumbnailManager::fitting_size(WindowHandle source, SourceSize reported) {
  // A minimised window is fitted by the size it will have when restored, so its card keeps that
  // shape. If that rectangle is missing or has no area, the reported size is used.
  if (!windows_.is_minimized(source)) return reported;
  const auto restored = windows_.restored_rect(source);
  if (!restored || restored->width <= 0 || restored->height <= 0) return reported;
  return {restored->width, restored->height};
}

void ThumbnailManager::fall_back(WindowHandle source) {
  // The insert fails for a window already marked, so the warning is written once and not at every
  // update that fails again.
  if (!fallen_back_.insert(source).second) return;
  log::warn(log::kThumbnail,
            fmt::format("[thumb_mgr] The thumbnail of hwnd={} failed again; its card shows its still picture", source));
}

}  // namespace tessaron

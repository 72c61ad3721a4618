/*
 * Keeps live thumbnails in a map by handle and changes them as the compositor calls ask, while
 * logging those calls for tests. Registering creates an invisible entry, placing updates it, and
 * unregistering or a restart removes it. The failure switches are checked on each call, so a test
 * can flip them midway.
 */
#include "platform/fake/compositor_fake.h"

namespace tessaron {

std::optional<ThumbnailHandle> FakeCompositor::register_thumbnail(WindowHandle destination, WindowHandle source) {
  // A refused source uses up no handle and is not counted.
  if (refused_.contains(source)) return std::nullopt;
  ++registrations_;
  const auto handle = next_handle_++;
  // Registered but not drawn: nothing shows before the first properties.
  thumbnails_[handle] = Thumbnail{destination, source, std::nullopt, std::nullopt, 0, false};
  return handle;
}

std::optional<SourceSize> FakeCompositor::query_source_size(ThumbnailHandle thumbnail) {
  ++size_queries_;
  const auto live = thumbnails_.find(thumbnail);
  // A handle the compositor no longer knows fails, as after a restart.
  if (fail_size_queries_ || live == thumbnails_.end()) return std::nullopt;
  const auto size = source_sizes_.find(live->second.source);
  // A live thumbnail whose source has no set size succeeds with an empty size, unlike a dead
  // handle.
  return size == source_sizes_.end() ? SourceSize{} : size->second;
}

bool FakeCompositor::place_thumbnail(ThumbnailHandle thumbnail, const ThumbnailView& view) {
  // Logged before the checks, so failed placements count too, though they leave the thumbnail
  // unchanged.
  placements_.push_back({thumbnail, view});
  const auto live = thumbnails_.find(thumbnail);
  if (fail_placements_ || failing_placements_.contains(thumbnail) || live == thumbnails_.end()) return false;
  auto& shown = live->second;
  shown.destination_rect = view.destination;
  // A properties record without a source part leaves the part set before.
  if (view.source) shown.source_rect = view.source;
  shown.opacity = view.opacity;
  shown.visible = view.visible;
  return true;
}

void FakeCompositor::unregister_thumbnail(ThumbnailHandle thumbnail) {
  unregistered_.push_back(thumbnail);
  thumbnails_.erase(thumbnail);
}

void FakeCompositor::refresh_frame(WindowHandle window) { frame_refreshes_.push_back(window); }

std::optional<FakeCompositor::Thumbnail> FakeCompositor::thumbnail_of(WindowHandle source) const {
  // With several thumbnails of one source, the lowest handle wins, which is the oldest.
  for (const auto& [handle, thumbnail] : thumbnails_) {
    if (thumbnail.source == source) return thumbnail;
  }
  return std::nullopt;
}

std::optional<Rect> FakeCompositor::drawn_area(WindowHandle source) const {
  const auto thumbnail = thumbnail_of(source);
  if (!thumbnail || !thumbnail->visible || !thumbnail->destination_rect) return std::nullopt;
  return thumbnail->destination_rect;
}

// Clears only the logs: live thumbnails, source sizes and failure switches stay.
void FakeCompositor::clear_records() {
  placements_.clear();
  size_queries_ = 0;
  registrations_ = 0;
  unregistered_.clear();
  frame_refreshes_.clear();
}

}  // namespace tessaron

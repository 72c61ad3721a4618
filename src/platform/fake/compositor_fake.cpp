#include "platform/fake/compositor_fake.h"

namespace tessaron {

std::optional<ThumbnailHandle> FakeCompositor::register_thumbnail(WindowHandle destination, WindowHandle source) {
  if (refused_.contains(source)) return std::nullopt;
  const auto handle = next_handle_++;
  thumbnails_[handle] = Thumbnail{destination, source, std::nullopt, 0};
  return handle;
}

std::optional<SourceSize> FakeCompositor::query_source_size(ThumbnailHandle thumbnail) {
  ++size_queries_;
  const auto live = thumbnails_.find(thumbnail);
  if (fail_size_queries_ || live == thumbnails_.end()) return std::nullopt;
  const auto size = source_sizes_.find(live->second.source);
  return size == source_sizes_.end() ? SourceSize{} : size->second;
}

void FakeCompositor::place_thumbnail(ThumbnailHandle thumbnail, Rect destination, std::uint8_t opacity) {
  placements_.push_back({thumbnail, destination, opacity});
  const auto live = thumbnails_.find(thumbnail);
  if (fail_placements_ || live == thumbnails_.end()) return;
  live->second.destination_rect = destination;
  live->second.opacity = opacity;
}

void FakeCompositor::unregister_thumbnail(ThumbnailHandle thumbnail) {
  unregistered_.push_back(thumbnail);
  thumbnails_.erase(thumbnail);
}

void FakeCompositor::refresh_frame(WindowHandle window) { frame_refreshes_.push_back(window); }

std::optional<FakeCompositor::Thumbnail> FakeCompositor::thumbnail_of(WindowHandle source) const {
  for (const auto& [handle, thumbnail] : thumbnails_) {
    if (thumbnail.source == source) return thumbnail;
  }
  return std::nullopt;
}

void FakeCompositor::clear_records() {
  placements_.clear();
  size_queries_ = 0;
  unregistered_.clear();
  frame_refreshes_.clear();
}

}  // namespace tessaron

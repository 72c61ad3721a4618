#pragma once
// An in-memory compositor as Microsoft documents it: a registered thumbnail
// shows nothing until its properties are set, then draws above the
// destination's own pixels where it was told, until it is told otherwise.
// It hands out handles, reports source sizes set by the test, and records
// every call.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/compositor.h"

namespace tessaron {

class FakeCompositor final : public Compositor {
 public:
  struct Thumbnail {
    WindowHandle destination = 0;
    WindowHandle source = 0;
    std::optional<Rect> destination_rect;  // nothing until first placed
    // The part of the source shown; nothing: all of it (until a placement names a part).
    std::optional<Rect> source_rect;
    std::uint8_t opacity = 0;
    bool visible = false;
  };
  struct Placement {
    ThumbnailHandle thumbnail = 0;
    ThumbnailView view;
    friend bool operator==(const Placement&, const Placement&) = default;
  };

  std::optional<ThumbnailHandle> register_thumbnail(WindowHandle destination, WindowHandle source) override;
  std::optional<SourceSize> query_source_size(ThumbnailHandle thumbnail) override;
  bool place_thumbnail(ThumbnailHandle thumbnail, const ThumbnailView& view) override;
  void unregister_thumbnail(ThumbnailHandle thumbnail) override;
  void refresh_frame(WindowHandle window) override;

  // What the compositor reports for a source window; unknown windows report 0 x 0.
  void set_source_size(WindowHandle source, SourceSize size) { source_sizes_[source] = size; }
  // Sources whose registration is refused (as when there is no compositor at all).
  void refuse_source(WindowHandle source) { refused_.insert(source); }
  void accept_source(WindowHandle source) { refused_.erase(source); }
  void fail_size_queries(bool fail) { fail_size_queries_ = fail; }
  void fail_placements(bool fail) { fail_placements_ = fail; }
  // Placements of this one registration fail, its size queries still answer.
  void fail_placements_of(ThumbnailHandle thumbnail) { failing_placements_.insert(thumbnail); }
  // The compositor restarted (a driver update, a graphics reset): every
  // registration it held is gone, and calls on their handles fail.
  void restart() { thumbnails_.clear(); }

  // Live registrations by handle.
  const std::map<ThumbnailHandle, Thumbnail>& thumbnails() const { return thumbnails_; }
  // The live thumbnail of a source, if any.
  std::optional<Thumbnail> thumbnail_of(WindowHandle source) const;
  // Where the source's picture is drawn in its destination now; nothing when it is not drawn.
  std::optional<Rect> drawn_area(WindowHandle source) const;
  const std::vector<Placement>& placements() const { return placements_; }
  std::size_t placement_calls() const { return placements_.size(); }
  std::size_t size_queries() const { return size_queries_; }
  std::size_t registrations() const { return registrations_; }
  const std::vector<ThumbnailHandle>& unregistered() const { return unregistered_; }
  const std::vector<WindowHandle>& frame_refreshes() const { return frame_refreshes_; }
  void clear_records();

 private:
  ThumbnailHandle next_handle_ = 0x100;
  std::map<ThumbnailHandle, Thumbnail> thumbnails_;
  std::map<WindowHandle, SourceSize> source_sizes_;
  std::set<WindowHandle> refused_;
  bool fail_size_queries_ = false;
  bool fail_placements_ = false;
  std::set<ThumbnailHandle> failing_placements_;
  std::vector<Placement> placements_;
  std::size_t size_queries_ = 0;
  std::size_t registrations_ = 0;
  std::vector<ThumbnailHandle> unregistered_;
  std::vector<WindowHandle> frame_refreshes_;
};

}  // namespace tessaron

#pragma once
// The desktop compositor's thumbnail service: live pictures of other windows
// painted straight into one of ours.

#include <cstdint>
#include <optional>

#include "core/geometry.h"
#include "core/records.h"

namespace tessaron {

// A compositor registration; never zero for a live one.
using ThumbnailHandle = std::int64_t;

struct SourceSize {
  std::int32_t width = 0;
  std::int32_t height = 0;

  friend bool operator==(const SourceSize&, const SourceSize&) = default;
};

// What the compositor is told to show of one thumbnail (its properties record).
struct ThumbnailView {
  // Where the picture goes, in client pixels of the destination window.
  Rect destination;
  // The part of the source shown there, in the source's pixels; nothing: all of it.
  std::optional<Rect> source;
  std::uint8_t opacity = 255;
  bool visible = true;

  friend bool operator==(const ThumbnailView&, const ThumbnailView&) = default;
};

class Compositor {
 public:
  Compositor() = default;
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;
  virtual ~Compositor() = default;

  // Paints `source` into `destination` from now on; nothing when the compositor refuses.
  virtual std::optional<ThumbnailHandle> register_thumbnail(WindowHandle destination, WindowHandle source) = 0;
  // The source's current size in pixels, as the compositor reports it; nothing when the query fails.
  virtual std::optional<SourceSize> query_source_size(ThumbnailHandle thumbnail) = 0;
  // Shows the source's client area as `view` says, until told otherwise; false
  // when the compositor refused, as it does for a registration that died with it.
  virtual bool place_thumbnail(ThumbnailHandle thumbnail, const ThumbnailView& view) = 0;
  virtual void unregister_thumbnail(ThumbnailHandle thumbnail) = 0;
  // Makes the compositor recompose `window`'s frame, so a changed set of thumbnails shows at once.
  virtual void refresh_frame(WindowHandle window) = 0;
};

}  // namespace tessaron

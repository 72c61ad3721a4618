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
  // Shows the source's client area, visible, at `destination` (client pixels of the
  // destination window) with the given opacity. A refused placement shows nothing
  // new; no caller can do better than wait for the next change, so none is told.
  virtual void place_thumbnail(ThumbnailHandle thumbnail, Rect destination, std::uint8_t opacity) = 0;
  virtual void unregister_thumbnail(ThumbnailHandle thumbnail) = 0;
  // Makes the compositor recompose `window`'s frame, so a changed set of thumbnails shows at once.
  virtual void refresh_frame(WindowHandle window) = 0;
};

}  // namespace tessaron

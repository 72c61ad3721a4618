#pragma once
// Where a live thumbnail goes inside its slot: a stack fanned toward the lower
// right, each picture fitted to its area with the source's aspect ratio.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/geometry.h"
#include "platform/compositor.h"

namespace tessaron {

inline constexpr std::int32_t kThumbnailMarginX = 6;
inline constexpr std::int32_t kThumbnailMarginY = 4;
inline constexpr std::int32_t kThumbnailFanStep = 8;
inline constexpr std::uint8_t kFrontThumbnailOpacity = 255;
inline constexpr std::uint8_t kBackThumbnailOpacity = 180;

struct ThumbnailPlacement {
  Rect destination;  // shelf client pixels
  std::uint8_t opacity = kFrontThumbnailOpacity;
  // The compositor knows the source's size; until then the picture fills its area.
  bool surface_ready = false;

  friend bool operator==(const ThumbnailPlacement&, const ThumbnailPlacement&) = default;
};

// The opacity of thumbnail `index` of `count`: the last one, in front, is opaque.
std::uint8_t thumbnail_opacity(std::size_t index, std::size_t count);

// A slot no wider than its side margins, or no taller than its top and bottom ones, shows nothing.
bool slot_holds_thumbnails(Rect slot);

// Placement of thumbnail `index` of `count` (the last one in front) for a source of
// `source` pixels; a zero or negative component means the size is not known yet.
// `slot` must hold thumbnails.
ThumbnailPlacement place_thumbnail(Rect slot, std::size_t index, std::size_t count, SourceSize source);

// What the compositor is told for `placement` when only `visible` of its slot
// is in view (none: the slot is scrolled away). The compositor draws above the
// shelf's own pixels, wherever it is told, so a picture partly out of view is
// cut to the part in view, and the source to the part that maps there. The
// cut is made in `source`'s pixels, the size the compositor reports; while it
// reports none, a picture that would need cutting is hidden. A whole picture
// shows the whole source, said again so that an earlier cut does not linger.
ThumbnailView view_in(const ThumbnailPlacement& placement, const std::optional<Rect>& visible, SourceSize source);

}  // namespace tessaron

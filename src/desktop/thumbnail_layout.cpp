/*
 * Works out where each picture of a fanned stack sits in its slot, then what part of it may be
 * drawn. place_thumbnail turns the slot, the index and the source size into a full rectangle;
 * view_in cuts that rectangle to the visible area and finds the matching source rectangle. Nothing
 * is kept between calls.
 */
#include "desktop/thumbnail_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/saturating.h"

namespace tessaron {

std::uint8_t thumbnail_opacity(std::size_t index, std::size_t count) {
  return index + 1 == count ? kFrontThumbnailOpacity : kBackThumbnailOpacity;
}

bool slot_holds_thumbnails(Rect slot) {
  return slot.width > 2 * kThumbnailMarginX && slot.height > 2 * kThumbnailMarginY;
}

ThumbnailPlacement place_thumbnail(Rect slot, std::size_t index, std::size_t count, SourceSize source) {
  // 64-bit intermediates: a long list or a far-off slot must not overflow.
  const std::int64_t step = static_cast<std::int64_t>(count - 1 - index) * kThumbnailFanStep;
  const std::int64_t content_width = std::int64_t{slot.width} - std::int64_t{2} * kThumbnailMarginX;
  const std::int64_t content_height = std::int64_t{slot.height} - std::int64_t{2} * kThumbnailMarginY;
  // The further back a picture is, the larger its step and the smaller its area, so all areas
  // share one lower right corner. In a 200x100 slot, index 0 of 3 has a step of 16 and an area of
  // 172x76. The floor of 1 keeps the area positive when a long stack's step uses up the content.
  const std::int64_t available_width = std::max<std::int64_t>(content_width - step, 1);
  const std::int64_t available_height = std::max<std::int64_t>(content_height - step, 1);

  const std::int32_t cx = std::max(source.width, 0);
  const std::int32_t cy = std::max(source.height, 0);
  const bool ready = cx != 0 && cy != 0;

  std::int64_t width = available_width;
  std::int64_t height = available_height;
  if (ready) {
    // The smaller ratio makes both sides fit: a 160x100 source in an 80x80 area has ratios 0.5 and
    // 0.8, so it becomes 80x50 and is centred with 15 pixels above it.
    const float scale = std::min(static_cast<float>(available_width) / static_cast<float>(cx),
                                 static_cast<float>(available_height) / static_cast<float>(cy));
    width = saturating_cast<std::int32_t>(static_cast<float>(cx) * scale);
    height = saturating_cast<std::int32_t>(static_cast<float>(cy) * scale);
  }

  const std::int64_t left = std::int64_t{slot.x} + kThumbnailMarginX + step + (available_width - width) / 2;
  const std::int64_t top = std::int64_t{slot.y} + kThumbnailMarginY + step + (available_height - height) / 2;
  return ThumbnailPlacement{
      .destination = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(width),
                      static_cast<std::int32_t>(height)},
      .opacity = thumbnail_opacity(index, count),
      .surface_ready = ready,
  };
}

namespace {

// Where `offset` of `length` destination pixels falls in `source_length` source pixels, rounded.
std::int32_t to_source(std::int64_t offset, std::int64_t length, std::int32_t source_length) {
  // Adding half the length before dividing rounds to the nearest pixel: offset 25 of 50 in a 101
  // pixel source gives 2550 / 50 = 51.
  return static_cast<std::int32_t>((offset * source_length + length / 2) / length);
}

}  // namespace

ThumbnailView view_in(const ThumbnailPlacement& placement, const std::optional<Rect>& visible, SourceSize source) {
  const ThumbnailView hidden{.destination = {}, .source = std::nullopt, .opacity = placement.opacity, .visible = false};
  const Rect& whole = placement.destination;
  // Also keeps zero lengths from to_source, which divides by them.
  if (!visible || whole.width <= 0 || whole.height <= 0) return hidden;
  const auto shown = intersection(whole, *visible);
  if (!shown) return hidden;
  const bool known = source.width > 0 && source.height > 0;
  if (*shown == whole) {
    return {.destination = whole,
            .source = known ? std::optional<Rect>(Rect{0, 0, source.width, source.height}) : std::nullopt,
            .opacity = placement.opacity,
            .visible = true};
  }
  if (!known) return hidden;
  const std::int32_t left = to_source(shown->x - whole.x, whole.width, source.width);
  const std::int32_t top = to_source(shown->y - whole.y, whole.height, source.height);
  // The far edges are mapped themselves rather than a scaled size added to the near ones, so an
  // uncut edge lands exactly on the source's own edge.
  const std::int32_t right = to_source(std::int64_t{shown->x} + shown->width - whole.x, whole.width, source.width);
  const std::int32_t bottom = to_source(std::int64_t{shown->y} + shown->height - whole.y, whole.height, source.height);
  // A sliver narrower than one source pixel has nothing to show.
  if (right <= left || bottom <= top) return hidden;
  return {.destination = *shown,
          .source = Rect{left, top, right - left, bottom - top},
          .opacity = placement.opacity,
          .visible = true};
}

}  // namespace tessaron

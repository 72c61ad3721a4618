#include "shelf/picture_slot.h"

#include <vector>

#include "core/saturating.h"
#include "desktop/thumbnail_layout.h"
#include "shelf/cards.h"
#include "ui/geometry.h"

namespace tessaron::shelf {
namespace {

using ShelfElement = ui::Element<ShelfMessage>;

constexpr ui::Color kIconLayerBorder{0.25f, 0.25f, 0.25f, 0.5f};

// A window with no picture yet: its application's icon, centred on the card's colour.
ShelfElement icon_layer(const WindowGroup& group, const AppConfig& config, float opacity) {
  return ui::container<ShelfMessage>(group_icon(group, static_cast<float>(config.icon_size)))
      .center()
      .width(ui::Length::fill())
      .height(ui::Length::fill())
      .background({0.05f, 0.05f, 0.08f, opacity})
      .border({kIconLayerBorder, 1, ui::Radius(config.border_radius)});
}

}  // namespace

ui::Layers<ShelfMessage> picture_slot(const WindowGroup& group, std::span<const WindowEntry> windows,
                                      const AppConfig& config) {
  std::vector<ShelfElement> layers;
  std::vector<SourceSize> sizes;
  layers.reserve(windows.size());
  sizes.reserve(windows.size());
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const WindowEntry& window = windows[i];
    const float opacity = static_cast<float>(thumbnail_opacity(i, windows.size())) / 255.0f;
    SourceSize size;
    if (window.live_thumbnail) {
      layers.emplace_back(ui::space());
    } else if (window.thumbnail && !window.thumbnail->empty()) {
      size = {saturating_cast<std::int32_t>(window.thumbnail->width()),
              saturating_cast<std::int32_t>(window.thumbnail->height())};
      layers.emplace_back(ui::image(*window.thumbnail)
                              .fit(ui::ContentFit::Fill)
                              .radius(ui::Radius(config.border_radius))
                              .opacity(opacity));
    } else {
      layers.emplace_back(icon_layer(group, config, opacity));
    }
    sizes.push_back(size);
  }
  return ui::layers<ShelfMessage>(std::move(layers))
      .arrange([sizes = std::move(sizes)](const ui::Rectangle& box, std::size_t index, std::size_t count) {
        // In whole pixels, as the shelf stores the slot for the worker (shelf/slot_bounds.cpp),
        // so the fan lands where the compositor's would.
        const Rect slot = ui::whole_pixels(box);
        if (!slot_holds_thumbnails(slot) || index >= sizes.size()) return ui::Rectangle{box.x, box.y, 0, 0};
        // A source of unknown size fills its place, as a live thumbnail does before its first frame.
        const Rect place = place_thumbnail(slot, index, count, sizes[index]).destination;
        return ui::Rectangle{static_cast<float>(place.x), static_cast<float>(place.y), static_cast<float>(place.width),
                             static_cast<float>(place.height)};
      });
}

}  // namespace tessaron::shelf

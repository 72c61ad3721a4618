#include "icon/icon_art.h"

#include <algorithm>

#include "ui/painter.h"

namespace tessaron::icon {
namespace {

constexpr ui::Color kTile{0.106f, 0.118f, 0.149f, 1};     // #1B1E26
constexpr ui::Color kTileEdge{0.20f, 0.224f, 0.275f, 1};  // #333946
constexpr ui::Color kCards[] = {
    {0.153f, 0.333f, 0.553f, 1},  // #27558D, the card furthest back
    {0.220f, 0.490f, 0.808f, 1},  // #387DCE
    {0.290f, 0.620f, 1.000f, 1},  // #4A9EFF, the accent itself in front
};
constexpr ui::Color kTitleBar{1, 1, 1, 0.85f};

// Shapes in units of the tile's side, so every size draws the same picture.
struct UnitBox {
  float x, y, w, h;
};
constexpr float kCardWidth = 0.50f;
constexpr float kCardHeight = 0.38f;
constexpr UnitBox kCardBoxes[] = {
    {0.14f, 0.17f, kCardWidth, kCardHeight},
    {0.25f, 0.31f, kCardWidth, kCardHeight},
    {0.36f, 0.45f, kCardWidth, kCardHeight},
};

ui::Rectangle scaled(const UnitBox& box, float size) {
  return {box.x * size, box.y * size, box.w * size, box.h * size};
}

}  // namespace

ui::Canvas draw_mark(int size) {
  ui::Canvas canvas(size, size);
  canvas.clear(ui::Color::transparent());
  ui::Painter painter(canvas);
  const auto s = static_cast<float>(size);

  // A hairline edge keeps the dark tile visible on a dark task bar; below
  // 24 pixels it would only muddy the corners.
  const float margin = s * 0.03f;
  const float edge = size >= 24 ? std::max(1.0f, s / 64) : 0.0f;
  painter.fill_box({margin, margin, s - 2 * margin, s - 2 * margin}, ui::Radius(s * 0.21f), kTile, kTileEdge, edge);

  // Each card is outlined in the tile's colour, so the overlaps read as
  // separate cards instead of one blue blot.
  const float outline = std::max(0.75f, s * 0.028f);
  for (std::size_t i = 0; i < std::size(kCardBoxes); ++i) {
    painter.fill_box(scaled(kCardBoxes[i], s), ui::Radius(s * 0.07f), kCards[i], kTile, outline);
  }
  // A title bar on the front card says "window"; too small to read below 24 pixels.
  if (size >= 24) {
    const UnitBox& front = kCardBoxes[std::size(kCardBoxes) - 1];
    const UnitBox bar{front.x + 0.07f, front.y + 0.08f, front.w * 0.42f, 0.055f};
    painter.fill_box(scaled(bar, s), ui::Radius(s * 0.0275f), kTitleBar, ui::Color::transparent(), 0);
  }
  return canvas;
}

}  // namespace tessaron::icon

#pragma once
// What a frame shows, as a list of drawing commands built from a layout and
// the widgets' states. Two equal lists paint equal frames, so the runtime
// compares lists to skip repaints that would change nothing.

#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/rgba_image.h"
#include "ui/canvas.h"
#include "ui/layout.h"
#include "ui/painter.h"
#include "ui/style.h"
#include "ui/widget_geometry.h"

namespace tessaron::ui {

struct BoxCommand {
  Rectangle bounds;
  Radius radius;
  Color background;
  Color border_color;
  float border_width = 0;

  friend bool operator==(const BoxCommand&, const BoxCommand&) = default;
};

struct TextCommand {
  Rectangle box;  // lines are aligned horizontally inside it; its top is the first line's top
  Alignment align_x = Alignment::Start;
  std::shared_ptr<const ShapedText> text;
  Color color;

  friend bool operator==(const TextCommand& a, const TextCommand& b);
};

struct ImageCommand {
  Rectangle bounds;  // whole pixels
  RgbaImage image;
  Radius radius;
  float opacity = 1;

  friend bool operator==(const ImageCommand&, const ImageCommand&) = default;
};

struct TriangleCommand {
  Point a, b, c;
  Color color;

  friend bool operator==(const TriangleCommand&, const TriangleCommand&) = default;
};

struct PushClipCommand {
  Rectangle bounds;

  friend bool operator==(const PushClipCommand&, const PushClipCommand&) = default;
};

struct PopClipCommand {
  friend bool operator==(const PopClipCommand&, const PopClipCommand&) = default;
};

// The commands up to the matching PopLayerCommand are painted apart, inside
// `bounds`, and laid over the frame at `opacity` as one picture (the ghost of
// a dragged widget). Layers do not nest.
struct PushLayerCommand {
  Rectangle bounds;
  float opacity = 1;

  friend bool operator==(const PushLayerCommand&, const PushLayerCommand&) = default;
};

struct PopLayerCommand {
  friend bool operator==(const PopLayerCommand&, const PopLayerCommand&) = default;
};

using DrawCommand = std::variant<BoxCommand, TextCommand, ImageCommand, TriangleCommand, PushClipCommand,
                                 PopClipCommand, PushLayerCommand, PopLayerCommand>;

// The same command moved by (dx, dy).
DrawCommand translated(DrawCommand command, float dx, float dy);

struct DisplayList {
  Color clear_color = Color::transparent();
  std::vector<DrawCommand> commands;

  friend bool operator==(const DisplayList&, const DisplayList&) = default;
};

DisplayList build_display_list(const LayoutTree& tree, const WidgetStates& states, const Theme& theme, Fonts& fonts,
                               Color clear_color);

// Paints display lists; keeps scaled images between frames.
class Renderer {
 public:
  explicit Renderer(Fonts& fonts) : fonts_(fonts) {}
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the canvas and paints every command, `scale` pixels per unit of the list.
  void paint(const DisplayList& list, Canvas& canvas, float scale = 1);

 private:
  const Bitmap& scaled(const RgbaImage& image, int width, int height);

  struct CachedImage {
    RgbaImage source;  // keeps the pixels (and so the key) alive
    Bitmap bitmap;
    std::uint64_t last_used = 0;
  };
  Fonts& fonts_;
  std::unordered_map<std::uint64_t, CachedImage> images_;
  std::uint64_t frame_ = 0;
  Canvas layer_;  // where a layer's commands are painted, as large as the frame
};

}  // namespace tessaron::ui

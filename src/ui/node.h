#pragma once
// The untyped element tree the layout, the renderer and the runtime work on.
// Programs build it through the typed builders of widgets.h; messages travel
// inside it type-erased and come out typed again at the runtime's edge.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/rgba_image.h"
#include "ui/geometry.h"
#include "ui/style.h"

namespace tessaron::ui {

using AnyMessage = std::any;

enum class Axis : std::uint8_t { Horizontal, Vertical };

// How an image fills a box of another shape.
enum class ContentFit : std::uint8_t {
  Contain,  // as large as fits, keeping its proportions, centred
  Fill,     // stretched to the box
};

struct TextData {
  std::string content;
  std::optional<float> size;   // the program's default size when absent
  std::optional<Color> color;  // inherited from the enclosing button or container when absent
  float line_height = 1.3f;    // times the size
  Alignment align_x = Alignment::Start;
  Alignment align_y = Alignment::Start;
};

struct SpaceData {};

struct ImageData {
  RgbaImage image;
  ContentFit fit = ContentFit::Contain;
  Radius radius;      // corners cut round, as a box's
  float opacity = 1;  // 0 (invisible) to 1
};

struct ContainerData {
  Padding padding;
  Alignment align_x = Alignment::Start;
  Alignment align_y = Alignment::Start;
  Appearance style;
  bool clip = false;
};

// A column (vertical axis) or a row (horizontal axis).
struct FlexData {
  Axis axis = Axis::Vertical;
  float spacing = 0;
  Padding padding;
  Alignment cross_align = Alignment::Start;
  bool clip = false;
};

struct ButtonData {
  Padding padding{5, 10};
  std::optional<ButtonStyle> style;           // the theme's when absent
  std::optional<AnyMessage> on_press;         // disabled when absent
  std::optional<AnyMessage> on_right_press;   // the secondary button's click
  std::optional<AnyMessage> on_double_click;  // the system's double click
};

struct ScrollbarProperties {
  float width = 10;           // the rail
  float scroller_width = 10;  // the part that moves, centred in the rail
  float margin = 0;           // between the rail and the viewport's edge
  bool shown = true;          // false: no bar at all, neither drawn nor grabbed

  friend bool operator==(const ScrollbarProperties&, const ScrollbarProperties&) = default;
};

struct ScrollableData {
  Axis direction = Axis::Vertical;
  ScrollbarProperties bar;
  std::optional<ScrollbarStyle> style;
};

struct ToggleData {
  bool is_on = false;
  std::function<AnyMessage(bool)> on_toggle;  // disabled when empty
  float size = 20;                            // the height; the switch is twice as wide
  std::optional<ToggleStyle> style;
};

struct SliderData {
  double min = 0;
  double max = 100;
  double value = 0;
  double step = 1;
  float track_height = 16;                      // when the node's height shrinks
  std::function<AnyMessage(double)> on_change;  // disabled when empty
  std::optional<AnyMessage> on_release;
  std::optional<SliderStyle> style;
};

struct PickListData {
  std::vector<std::string> options;
  std::optional<std::string> selected;
  std::string placeholder;
  std::function<AnyMessage(std::string)> on_select;  // disabled when empty
  std::optional<float> text_size;
  Padding padding{5, 10};
  std::optional<PickListStyle> style;
};

struct TextInputData {
  std::string placeholder;
  std::string value;
  std::function<AnyMessage(std::string)> on_input;  // read-only when empty
  std::optional<AnyMessage> on_submit;
  std::optional<AnyMessage> on_cancel;    // Escape
  std::optional<AnyMessage> on_blur;      // the focus went elsewhere
  std::optional<std::size_t> max_length;  // in code points
  std::optional<float> text_size;
  Padding padding{5};
  std::optional<TextInputStyle> style;
};

// Children drawn over each other in one box, the last on top. Each child gets
// the rectangle `arrange` gives for it (window coordinates, from the box's own
// rectangle in window coordinates), or the whole box when there is none.
struct LayersData {
  std::function<Rectangle(const Rectangle& box, std::size_t index, std::size_t count)> arrange;
};

// Turns every message coming out of its single child into the parent's message type.
struct MapData {
  std::function<AnyMessage(AnyMessage)> map;
};

// Where on a drop target a drop lands: before it, onto it or after it along
// the axis the target names (see DropTarget::edges).
enum class DropPlace : std::uint8_t { Before, Onto, After };

// A widget the pointer can pick up: a press that moves past the system's drag
// threshold carries `payload` away instead of clicking.
struct DragSource {
  std::any payload;
  std::optional<AnyMessage> on_start;  // once the press has become a drag
  std::optional<AnyMessage> on_end;    // when the drag ends, dropped or not
};

// A widget a payload can be dropped on.
struct DropTarget {
  // The message a drop of `payload` at `place` sends, or nothing when such a
  // drop does nothing here. Asked while the pointer hovers, to decide the
  // highlight, so it must be pure.
  std::function<std::optional<AnyMessage>(const std::any& payload, DropPlace place)> accept;
  // The target's two ends along this axis count as Before and After, each
  // `edge_share` of its length; without an axis every drop is Onto.
  std::optional<Axis> edges;
  float edge_share = 0.25f;
};

struct Node;
using NodePtr = std::shared_ptr<const Node>;

struct Node {
  using Data = std::variant<TextData, SpaceData, ImageData, ContainerData, FlexData, LayersData, ButtonData,
                            ScrollableData, ToggleData, SliderData, PickListData, TextInputData, MapData>;

  Data data;
  std::vector<NodePtr> children;
  Length width;
  Length height;
  // Widget id: what visible-bounds queries look for, and what keeps a widget's
  // remembered state (scroll offset, focus) when the tree around it changes.
  std::string id;
  // Drag and drop (ui/drag_and_drop.h); empty for most widgets.
  std::shared_ptr<const DragSource> drag;
  std::shared_ptr<const DropTarget> drop;

  template <class T>
  const T* as() const {
    return std::get_if<T>(&data);
  }
};

}  // namespace tessaron::ui

#pragma once
// The widgets that build elements (ui/element.h): text, image, space,
// containers, rows and columns, layers, scrollables and buttons here; the
// widgets that edit a value (toggles, sliders, pick lists, text inputs) in
// ui/form_widgets.h, which this header brings along.

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/rgba_image.h"
#include "ui/drag_and_drop.h"
#include "ui/element.h"
#include "ui/form_widgets.h"
#include "ui/node.h"
#include "ui/timed_message.h"

namespace tessaron::ui {

// ---------------------------------------------------------------------------
// Widgets that send nothing.

class Text : public detail::Builder<Text> {
 public:
  using message_type = void;
  explicit Text(std::string content) {
    TextData d;
    d.content = std::move(content);
    node_.data = std::move(d);
  }

  Text& size(float pixels) {
    data<TextData>().size = pixels;
    return *this;
  }
  Text& color(Color c) {
    data<TextData>().color = c;
    return *this;
  }
  // Multiple of the size; 1.3 unless set.
  Text& line_height(float factor) {
    data<TextData>().line_height = factor;
    return *this;
  }
  Text& align_x(Alignment a) {
    data<TextData>().align_x = a;
    return *this;
  }
  Text& align_y(Alignment a) {
    data<TextData>().align_y = a;
    return *this;
  }
  NodePtr build() const { return finish_as_is(); }
};

inline Text text(std::string content) { return Text(std::move(content)); }

class Image : public detail::Builder<Image> {
 public:
  using message_type = void;
  explicit Image(RgbaImage image) {
    ImageData d;
    d.image = std::move(image);
    node_.data = std::move(d);
  }

  Image& fit(ContentFit f) {
    data<ImageData>().fit = f;
    return *this;
  }
  // Corners cut round with anti-aliased edges, as a box's.
  Image& radius(Radius r) {
    data<ImageData>().radius = r;
    return *this;
  }
  // Multiplies every pixel's alpha, 0 to 1.
  Image& opacity(float o) {
    data<ImageData>().opacity = o;
    return *this;
  }
  NodePtr build() const { return finish_as_is(); }
};

// Shown at its own size unless sized; scaled with filtering otherwise.
inline Image image(RgbaImage pixels) { return Image(std::move(pixels)); }

class Space : public detail::Builder<Space> {
 public:
  using message_type = void;
  Space() { node_.data = SpaceData{}; }
  NodePtr build() const { return finish_as_is(); }
};

inline Space space() { return {}; }
inline Space space(Length width, Length height) {
  Space s;
  s.width(width).height(height);
  return s;
}
inline Space horizontal_space() { return space(Length::fill(), Length::shrink()); }
inline Space vertical_space() { return space(Length::shrink(), Length::fill()); }

// ---------------------------------------------------------------------------
// Layout widgets.

template <class M>
class Container : public detail::Builder<Container<M>>, public detail::DragAndDrop<Container<M>, M> {
 public:
  using message_type = M;
  explicit Container(Element<M> content) {
    this->node_.data = ContainerData{};
    this->node_.children = {content.node()};
  }

  Container& padding(Padding p) {
    d().padding = p;
    return *this;
  }
  Container& align_x(Alignment a) {
    d().align_x = a;
    return *this;
  }
  Container& align_y(Alignment a) {
    d().align_y = a;
    return *this;
  }
  // Centres the content both ways.
  Container& center() { return align_x(Alignment::Center).align_y(Alignment::Center); }
  Container& style(const Appearance& a) {
    d().style = a;
    return *this;
  }
  Container& background(Color c) {
    d().style.background = c;
    return *this;
  }
  Container& border(Border b) {
    d().style.border = b;
    return *this;
  }
  Container& text_color(Color c) {
    d().style.text_color = c;
    return *this;
  }
  // Content that overflows is cut at the container's bounds.
  Container& clip(bool on = true) {
    d().clip = on;
    return *this;
  }
  NodePtr build() const { return this->finish(); }

 private:
  ContainerData& d() { return this->template data<ContainerData>(); }
};

template <class Named = void, class W>
auto container(W&& content) {
  using M = detail::message_of<Named, W>;
  return Container<M>(Element<M>(std::forward<W>(content)));
}

template <class M>
class Flex : public detail::Builder<Flex<M>> {
 public:
  using message_type = M;
  Flex(Axis axis, std::vector<Element<M>> children) {
    FlexData d;
    d.axis = axis;
    this->node_.data = d;
    for (auto& child : children) this->node_.children.push_back(child.node());
  }

  Flex& push(Element<M> child) {
    this->node_.children.push_back(child.node());
    return *this;
  }
  Flex& spacing(float pixels) {
    d().spacing = pixels;
    return *this;
  }
  Flex& padding(Padding p) {
    d().padding = p;
    return *this;
  }
  // Placement of the children across the axis: horizontal in a column, vertical in a row.
  Flex& align_items(Alignment a) {
    d().cross_align = a;
    return *this;
  }
  Flex& align_x(Alignment a) { return align_items(a); }
  Flex& align_y(Alignment a) { return align_items(a); }
  Flex& clip(bool on = true) {
    d().clip = on;
    return *this;
  }
  bool empty() const { return this->node_.children.empty(); }
  NodePtr build() const { return this->finish(); }

 private:
  FlexData& d() { return this->template data<FlexData>(); }
};

// Children over each other in one box, the last on top: each fills the box,
// or takes the rectangle `arrange` gives it.
template <class M>
class Layers : public detail::Builder<Layers<M>> {
 public:
  using message_type = M;
  explicit Layers(std::vector<Element<M>> children) {
    this->node_.data = LayersData{};
    for (auto& child : children) this->node_.children.push_back(child.node());
  }

  Layers& push(Element<M> child) {
    this->node_.children.push_back(child.node());
    return *this;
  }
  // Where child `index` of `count` goes, from the box, both in window
  // coordinates; sizes that depend only on the box's size keep the layout stable.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): moved; the check misreads a dependent member
  Layers& arrange(std::function<Rectangle(const Rectangle& box, std::size_t index, std::size_t count)> f) {
    this->template data<LayersData>().arrange = std::move(f);
    return *this;
  }
  NodePtr build() const { return this->finish(); }
};

template <class M>
Layers<M> layers(std::vector<Element<M>> children = {}) {
  return Layers<M>(std::move(children));
}

// Children top to bottom.
template <class M>
Flex<M> column(std::vector<Element<M>> children = {}) {
  return Flex<M>(Axis::Vertical, std::move(children));
}

// Children left to right.
template <class M>
Flex<M> row(std::vector<Element<M>> children = {}) {
  return Flex<M>(Axis::Horizontal, std::move(children));
}

template <class M>
class Scrollable : public detail::Builder<Scrollable<M>> {
 public:
  using message_type = M;
  explicit Scrollable(Element<M> content) {
    this->node_.data = ScrollableData{};
    this->node_.children = {content.node()};
  }

  Scrollable& direction(Axis axis) {
    d().direction = axis;
    return *this;
  }
  Scrollable& horizontal() { return direction(Axis::Horizontal); }
  Scrollable& vertical() { return direction(Axis::Vertical); }
  Scrollable& scrollbar(ScrollbarProperties p) {
    d().bar = p;
    return *this;
  }
  Scrollable& style(ScrollbarStyle s) {
    d().style = s;
    return *this;
  }
  // Neither drawn nor grabbed; wheel and content dragging still scroll.
  Scrollable& hide_scrollbar() {
    d().bar.shown = false;
    return *this;
  }
  NodePtr build() const { return this->finish(); }

 private:
  ScrollableData& d() { return this->template data<ScrollableData>(); }
};

// Shows a window onto content longer than the room it has; wheel, content
// dragging and the scrollbar move it. The offset is remembered per widget.
template <class Named = void, class W>
auto scrollable(W&& content) {
  using M = detail::message_of<Named, W>;
  return Scrollable<M>(Element<M>(std::forward<W>(content)));
}

// ---------------------------------------------------------------------------
// Buttons.

template <class M>
class Button : public detail::Builder<Button<M>>, public detail::DragAndDrop<Button<M>, M> {
 public:
  using message_type = M;
  explicit Button(Element<M> content) {
    this->node_.data = ButtonData{};
    this->node_.children = {content.node()};
  }

  // Sent once when the pointer is pressed and released over the button.
  Button& on_press(M message) {
    d().on_press = AnyMessage(std::move(message));
    return *this;
  }
  // As on_press, with make(at), `at` being the host's time as the runtime
  // hands the click to update: for a program whose update takes the time of
  // a click from the click.
  template <class F>
  requires std::is_invocable_v<F, Instant> Button& on_press_at(F make) {
    d().on_press = timed<M>(std::move(make));
    return *this;
  }
  Button& on_press_maybe(std::optional<M> message) {
    if (message) return on_press(std::move(*message));
    d().on_press.reset();
    return *this;
  }
  // Sent once when the right button is pressed and released over the button
  // (a context menu's cue); the innermost button with one takes it. It sends
  // no on_press and starts no drag.
  Button& on_right_press(M message) {
    d().on_right_press = AnyMessage(std::move(message));
    return *this;
  }
  // Sent on a double click whose first press was on this button (the
  // innermost with one under the pointer then), wherever the view has moved
  // it since. The first click clicks as usual; the second sends only this.
  Button& on_double_click(M message) {
    d().on_double_click = AnyMessage(std::move(message));
    return *this;
  }
  Button& padding(Padding p) {
    d().padding = p;
    return *this;
  }
  Button& style(const ButtonStyle& s) {
    d().style = s;
    return *this;
  }
  NodePtr build() const { return this->finish(); }

 private:
  ButtonData& d() { return this->template data<ButtonData>(); }
};

template <class Named = void, class W>
auto button(W&& content) {
  using M = detail::message_of<Named, W>;
  return Button<M>(Element<M>(std::forward<W>(content)));
}

}  // namespace tessaron::ui

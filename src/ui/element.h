#pragma once
// Elements, and the builder every widget derives from.
//
// An `Element<M>` is an immutable tree of widgets whose interactive parts send
// messages of type M. Widgets without messages (text, image, space) become
// elements of any message type; `map` turns a child's messages into the
// parent's, so a sub-view written for its own message type can be embedded:
//
//   ui::Element<SettingsMessage> settings_view(const Form&);
//   ui::Element<ProgramMessage> v = settings_view(form).map([](SettingsMessage m) { return ProgramMessage(m); });
//
// Builders are fluent and cheap to copy; every setter returns the builder.

#include <any>
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/node.h"
#include "ui/timed_message.h"

namespace tessaron::ui {

template <class M>
class Element;

namespace detail {

// A builder for element of message type M: something with build() and a
// message_type that is M, or void for widgets that send nothing.
template <class W, class M>
concept WidgetOf = requires(const W& w) {
  { w.build() } -> std::same_as<NodePtr>;
  typename W::message_type;
}
&&(std::is_void_v<typename W::message_type> || std::is_same_v<typename W::message_type, M>);

// The message type a builder sends, or the one named explicitly.
template <class Named, class W>
using message_of = std::conditional_t<std::is_void_v<Named>, typename std::remove_cvref_t<W>::message_type, Named>;

// A fill when any child fills along the axis: a box around something that fills fills too.
inline Length enclose(const std::vector<NodePtr>& children, bool horizontal) {
  for (const auto& child : children) {
    if ((horizontal ? child->width : child->height).is_fill()) return Length::fill();
  }
  return Length::shrink();
}

template <class Derived>
class Builder {
 public:
  Derived& width(Length length) {
    node_.width = length;
    width_set_ = true;
    return self();
  }
  Derived& height(Length length) {
    node_.height = length;
    height_set_ = true;
    return self();
  }
  Derived& id(std::string widget_id) {
    node_.id = std::move(widget_id);
    return self();
  }

 protected:
  Derived& self() { return static_cast<Derived&>(*this); }
  // Sizes not set explicitly follow the children (see enclose).
  NodePtr finish() const {
    Node n = node_;
    if (!width_set_) n.width = enclose(n.children, true);
    if (!height_set_) n.height = enclose(n.children, false);
    return std::make_shared<const Node>(std::move(n));
  }
  NodePtr finish_as_is() const { return std::make_shared<const Node>(node_); }

  template <class T>
  T& data() {
    return std::get<T>(node_.data);
  }

  // The drag-and-drop setters (ui/drag_and_drop.h) of the builders that have them.
  template <class, class>
  friend class DragAndDrop;

  Node node_;
  bool width_set_ = false;
  bool height_set_ = false;
};

}  // namespace detail

template <class M>
class Element {
 public:
  using message_type = M;

  // Empty space of no size.
  Element() : node_(std::make_shared<const Node>(Node{SpaceData{}, {}, {}, {}, {}, {}, {}})) {}
  template <class W>
  requires(!std::is_same_v<std::remove_cvref_t<W>, Element> && detail::WidgetOf<std::remove_cvref_t<W>, M>)
      Element(W&& widget)  // NOLINT(bugprone-forwarding-reference-overload): the requires clause excludes Element
      : node_(widget.build()) {}  // NOLINT: widgets convert implicitly, as children
  explicit Element(NodePtr node) : node_(std::move(node)) {}

  const NodePtr& node() const { return node_; }
  NodePtr build() const { return node_; }

  // The same element carrying a widget id.
  Element id(std::string widget_id) const {
    Node n = *node_;
    n.id = std::move(widget_id);
    return Element(std::make_shared<const Node>(std::move(n)));
  }

  // The same element sending f(message) instead of each message.
  template <class F>
  Element<std::invoke_result_t<F, M>> map(F f) const {
    using Parent = std::invoke_result_t<F, M>;
    Node n{MapData{[f = std::move(f)](AnyMessage m) -> AnyMessage {
             return map_message(std::move(m), [f](AnyMessage inner) {
               return AnyMessage(Parent(f(std::any_cast<M>(std::move(inner)))));
             });
           }},
           {node_},
           node_->width,
           node_->height,
           {},
           {},
           {}};
    return Element<Parent>(std::make_shared<const Node>(std::move(n)));
  }

 private:
  NodePtr node_;
};

}  // namespace tessaron::ui

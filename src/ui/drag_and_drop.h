#pragma once
// Drag and drop on buttons and containers:
//
//   ui::button<Msg>(card).on_press(Open{id})
//       .draggable(CardPayload{id})                        // a press that moves past the threshold drags
//       .drop_edges(ui::Axis::Vertical)                     // its top and bottom quarters mean before and after
//       .on_drop([id](const CardPayload& p, ui::DropPlace place) -> std::optional<Msg> {
//         if (p.id == id) return std::nullopt;              // no highlight, and a drop here does nothing
//         return place == ui::DropPlace::Onto ? Msg{Merge{p.id, id}} : Msg{Move{p.id, id, place}};
//       });
//
// The payload is any copyable value; a target takes the payloads of the type
// its function's first parameter names (several types: a variant) and ignores
// others. While a drag is in progress the toolkit draws a translucent copy of
// the source under the pointer, and over the target under the pointer, when
// its function answers with a message, a highlight (Onto) or a line at the
// edge the drop would land beside (Before, After). The innermost target under
// the pointer decides; an enclosing one is not asked in its place, so a
// target on the empty area around items takes only drops beside them.

#include <any>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "ui/node.h"

namespace tessaron::ui::detail {

// The payload type a drop function takes: its first parameter, without const or reference.
template <class F>
struct payload_of : payload_of<decltype(&std::remove_cvref_t<F>::operator())> {};
template <class R, class P, class... Rest>
struct payload_of<R (*)(P, Rest...)> {
  using type = std::remove_cvref_t<P>;
};
template <class R, class C, class P, class... Rest>
struct payload_of<R (C::*)(P, Rest...)> {
  using type = std::remove_cvref_t<P>;
};
template <class R, class C, class P, class... Rest>
struct payload_of<R (C::*)(P, Rest...) const> {
  using type = std::remove_cvref_t<P>;
};
template <class R, class C, class P, class... Rest>
struct payload_of<R (C::*)(P, Rest...) noexcept> {
  using type = std::remove_cvref_t<P>;
};
template <class R, class C, class P, class... Rest>
struct payload_of<R (C::*)(P, Rest...) const noexcept> {
  using type = std::remove_cvref_t<P>;
};

// The drag-and-drop setters of a builder `Derived` whose messages are M.
template <class Derived, class M>
class DragAndDrop {
 public:
  // A press on the widget that moves past the drag threshold picks up `payload`.
  template <class P>
  Derived& draggable(P payload) {
    return source([&](DragSource& s) { s.payload = std::any(std::move(payload)); });
  }
  // Sent when a press on the widget becomes a drag.
  Derived& on_drag_start(M message) {
    return source([&](DragSource& s) { s.on_start = AnyMessage(std::move(message)); });
  }
  // Sent when the drag ends: after the drop's message, or alone when nothing was dropped.
  Derived& on_drag_end(M message) {
    return source([&](DragSource& s) { s.on_end = AnyMessage(std::move(message)); });
  }

  // f(const Payload&) or f(const Payload&, DropPlace) answers with the message
  // a drop there sends, or nothing when a drop there would do nothing.
  template <class F>
  Derived& on_drop(F f) {
    using P = typename payload_of<F>::type;
    return target([&](DropTarget& t) {
      t.accept = [f = std::move(f)](const std::any& payload, DropPlace place) mutable -> std::optional<AnyMessage> {
        const P* p = std::any_cast<P>(&payload);
        if (!p) return std::nullopt;
        std::optional<M> message;
        if constexpr (std::is_invocable_v<F&, const P&, DropPlace>) {
          message = f(*p, place);
        } else {
          message = f(*p);
        }
        if (!message) return std::nullopt;
        return AnyMessage(std::move(*message));
      };
    });
  }
  // The first and last `share` of the widget along `axis` mean dropping
  // before and after it, the rest onto it; 0.5 leaves no middle.
  Derived& drop_edges(Axis axis, float share = 0.25f) {
    return target([&](DropTarget& t) {
      t.edges = axis;
      t.edge_share = share;
    });
  }

 private:
  Node& node() { return static_cast<Derived&>(*this).node_; }

  // Builders are copied freely, so each change makes a new record.
  template <class Change>
  Derived& source(Change change) {
    auto next = node().drag ? std::make_shared<DragSource>(*node().drag) : std::make_shared<DragSource>();
    change(*next);
    node().drag = std::move(next);
    return static_cast<Derived&>(*this);
  }
  template <class Change>
  Derived& target(Change change) {
    auto next = node().drop ? std::make_shared<DropTarget>(*node().drop) : std::make_shared<DropTarget>();
    change(*next);
    node().drop = std::move(next);
    return static_cast<Derived&>(*this);
  }
};

}  // namespace tessaron::ui::detail

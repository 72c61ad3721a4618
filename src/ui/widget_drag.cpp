// Dragging items onto drop targets: a press on a drag source becomes a drag
// once the pointer leaves the threshold around it; the drop target under the
// pointer is asked what a drop would do, and answered on release.

#include <cmath>
#include <string>

#include "ui/input.h"
#include "ui/widget_path.h"

namespace tessaron::ui {

namespace {

// The innermost drop target on the path: it alone decides, whether it takes the payload or not.
std::size_t innermost_target(const WidgetPath& path) {
  for (std::size_t i = path.size(); i-- > 0;) {
    if (path[i]->node->drop && path[i]->node->drop->accept) return i;
  }
  return std::string::npos;
}

}  // namespace

bool WidgetInput::arm_item_drag(const WidgetPath& path, Point p) {
  for (std::size_t i = path.size(); i-- > 0;) {
    const LayoutNode& n = *path[i];
    const DragSource* source = n.node->drag.get();
    if (!source || !source->payload.has_value()) continue;
    // Kept from the press: later views build new nodes, and the messages
    // must reach the program through the maps above the source as it was.
    const WidgetPath to_source = prefix(path, i);
    ItemDrag drag;
    drag.source = n.key;
    drag.press = p;
    drag.grab = {p.x - n.bounds.x, p.y - n.bounds.y};
    drag.payload = source->payload;
    if (source->on_start) drag.on_start = lift(to_source, *source->on_start);
    if (source->on_end) drag.on_end = lift(to_source, *source->on_end);
    item_ = std::move(drag);
    return true;
  }
  return false;
}

bool WidgetInput::move_item_drag(const InputContext& ctx, Point p, InputResult& result) {
  if (!item_) return false;
  if (!item_->active) {
    const bool beyond = std::fabs(p.x - item_->press.x) > ctx.drag_threshold.width ||
                        std::fabs(p.y - item_->press.y) > ctx.drag_threshold.height;
    if (!beyond) return false;
    // The press becomes the drag: nothing under it will be clicked, nor double-clicked.
    item_->active = true;
    double_click_.reset();
    states_.pressed = 0;
    states_.hovered = 0;
    states_.drag.source = item_->source;
    if (item_->on_start) result.messages.push_back(*item_->on_start);
  }
  states_.drag.ghost = Point{p.x - item_->grab.x, p.y - item_->grab.y};
  update_drop_target(ctx);
  result.redraw = true;
  return true;
}

bool WidgetInput::release_item_drag(const InputContext& ctx, InputResult& result) {
  if (!item_) return false;
  if (!item_->active) {
    // Never left the threshold: the press clicks as usual.
    item_.reset();
    return false;
  }
  const WidgetPath path = hit_path(ctx.tree, cursor_);
  const std::size_t i = innermost_target(path);
  if (i != std::string::npos) {
    const LayoutNode& target = *path[i];
    if (auto message = target.node->drop->accept(item_->payload, drop_place_at(target, *cursor_))) {
      result.messages.push_back(lift(prefix(path, i), std::move(*message)));
    }
  }
  end_item_drag(result);
  update_hover(ctx, result);
  return true;
}

InputResult WidgetInput::cancel_drag() {
  InputResult result;
  end_item_drag(result);
  return result;
}

void WidgetInput::end_item_drag(InputResult& result) {
  if (!item_) return;
  if (item_->active) {
    if (item_->on_end) result.messages.push_back(std::move(*item_->on_end));
    result.redraw = true;
  }
  item_.reset();
  states_.drag = {};
}

void WidgetInput::update_drop_target(const InputContext& ctx) {
  states_.drag.target = 0;
  states_.drag.place = DropPlace::Onto;
  if (!dragging() || !cursor_) return;
  const WidgetPath path = hit_path(ctx.tree, cursor_);
  const std::size_t i = innermost_target(path);
  if (i == std::string::npos) return;
  const LayoutNode& target = *path[i];
  const DropPlace place = drop_place_at(target, *cursor_);
  if (target.node->drop->accept(item_->payload, place)) {
    states_.drag.target = target.key;
    states_.drag.place = place;
  }
}

void WidgetInput::sync_item_drag(const InputContext& ctx) {
  if (!item_) return;
  if (!item_->active) {
    // The pressed source went away before the drag began: the press carries nothing.
    if (!ctx.tree.find(item_->source)) item_.reset();
    return;
  }
  // The view or a scroll moved the targets under a still pointer. A source
  // that went away leaves the drag going, without its copy.
  update_drop_target(ctx);
}

}  // namespace tessaron::ui

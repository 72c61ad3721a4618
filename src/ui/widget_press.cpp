// What a press of the primary button does, one overload per kind of widget,
// the way layout and drawing are split; its double click; and the click of
// the secondary button.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <variant>

#include "ui/input.h"
#include "ui/widget_path.h"

namespace tessaron::ui {

namespace {

// Index of the innermost button on the path with this message, or npos.
std::size_t innermost_button_with(const WidgetPath& path, std::optional<AnyMessage> ButtonData::*message) {
  for (std::size_t i = path.size(); i-- > 0;) {
    const auto* b = path[i]->node->as<ButtonData>();
    if (b && (b->*message)) return i;
  }
  return std::string::npos;
}

}  // namespace

InputResult WidgetInput::button_pressed(const InputContext& ctx, int clicks) {
  InputResult result;
  if (!cursor_) return result;
  const Point p = *cursor_;
  // Only the press right after the one that set it may use it.
  std::optional<AnyMessage> double_click = std::exchange(double_click_, std::nullopt);

  // With the drop-down open, a press only picks an option or closes it.
  if (states_.open_menu != 0) {
    press_open_menu(ctx, p, result);
    return result;
  }

  // The second press of a double click sends what the first press found, and
  // does nothing else: no click, no drag.
  if (clicks >= 2 && double_click) {
    result.messages.push_back(std::move(*double_click));
    return result;
  }

  const WidgetPath path = hit_path(ctx.tree, p);
  if (press_scrollbar(path, p, result)) return result;
  if (const std::size_t i = innermost_button_with(path, &ButtonData::on_double_click); i != std::string::npos) {
    double_click_ = lift(prefix(path, i), *path[i]->node->as<ButtonData>()->on_double_click);
  }

  const std::size_t ti = target_index(path);
  const LayoutNode* target = ti == std::string::npos ? nullptr : path[ti];

  if (states_.focused != 0 && (!target || target->key != states_.focused)) blur(ctx, result);

  bool content_may_drag = true;
  if (target) {
    const WidgetPath to_target = prefix(path, ti);
    const Press at{ctx, *target, to_target, p};
    content_may_drag = std::visit([&](const auto& data) { return press(at, data, result); }, target->node->data);
  }
  // A drag source under the press wins over the scrollable it lies in: the
  // pointer carries the item, and only the wheel scrolls.
  if (content_may_drag && !arm_item_drag(path, p)) start_content_drag(path, p);
  return result;
}

bool WidgetInput::primary_busy() const { return states_.pressed != 0 || item_ || drag_ || slider_ || selecting_; }

InputResult WidgetInput::right_pressed(const InputContext& ctx) {
  InputResult result;
  right_pressed_ = 0;
  if (!cursor_ || primary_busy()) return result;
  // As any press outside it, it closes the drop-down, and it picks nothing.
  if (states_.open_menu != 0) {
    states_.open_menu = 0;
    states_.menu_hovered.reset();
    result.redraw = true;
    return result;
  }
  const WidgetPath path = hit_path(ctx.tree, cursor_);
  const std::size_t ti = target_index(path);
  if (states_.focused != 0 && (ti == std::string::npos || path[ti]->key != states_.focused)) blur(ctx, result);
  if (const std::size_t i = innermost_button_with(path, &ButtonData::on_right_press); i != std::string::npos) {
    right_pressed_ = path[i]->key;
  }
  return result;
}

InputResult WidgetInput::right_released(const InputContext& ctx) {
  InputResult result;
  const WidgetKey pressed = std::exchange(right_pressed_, 0);
  if (pressed == 0) return result;
  // Only over the button it went down on, as with the primary button.
  if (auto m = click_on(hit_path(ctx.tree, cursor_), pressed, &ButtonData::on_right_press)) {
    result.messages.push_back(std::move(*m));
  }
  return result;
}

void WidgetInput::press_open_menu(const InputContext& ctx, Point p, InputResult& result) {
  const WidgetPath path = path_to(ctx.tree, states_.open_menu);
  if (!path.empty()) {
    const auto& d = *path.back()->node->as<PickListData>();
    const auto option =
        menu_option_at(menu_geometry(*path.back(), ctx.tree.window), d.options.size(), states_.menu_scroll, p);
    if (option) result.messages.push_back(lift(path, d.on_select(d.options[*option])));
  }
  states_.open_menu = 0;
  states_.menu_hovered.reset();
  result.redraw = true;
}

bool WidgetInput::press_scrollbar(const WidgetPath& path, Point p, InputResult& result) {
  // The scrollbars of the scrollables under the pointer, innermost first.
  for (std::size_t i = path.size(); i-- > 0;) {
    const LayoutNode& n = *path[i];
    if (!n.node->as<ScrollableData>()) continue;
    const auto bar = scrollbar_geometry(n);
    if (!bar) continue;
    const bool v = scrolls_vertically(n);
    const Rectangle grab = v ? Rectangle{std::min(bar->rail.x, bar->scroller.x), n.bounds.y,
                                         std::max(bar->rail.width, bar->scroller.width), n.bounds.height}
                             : Rectangle{n.bounds.x, std::min(bar->rail.y, bar->scroller.y), n.bounds.width,
                                         std::max(bar->rail.height, bar->scroller.height)};
    if (!grab.contains(p)) continue;
    float offset = n.offset;
    if (!bar->scroller.contains(p)) {
      // A press on the rail jumps the scroller's middle there.
      const float length = v ? bar->scroller.height : bar->scroller.width;
      const float track = (v ? n.bounds.height : n.bounds.width) - length;
      const float along = (v ? p.y - n.bounds.y : p.x - n.bounds.x) - length / 2;
      offset = track > 0 ? std::clamp(along / track, 0.0f, 1.0f) * n.max_offset : 0;
      set_offset(n.key, offset, result);
    }
    drag_ = ScrollDrag{n.key, true, p, offset, true};
    return true;
  }
  return false;
}

void WidgetInput::start_content_drag(const WidgetPath& path, Point p) {
  // The innermost scrollable with room to scroll follows the pointer once it
  // has moved past the threshold.
  for (std::size_t i = path.size(); i-- > 0;) {
    const LayoutNode& n = *path[i];
    if (n.node->as<ScrollableData>() && n.max_offset > 0) {
      drag_ = ScrollDrag{n.key, false, p, n.offset, false};
      return;
    }
  }
}

bool WidgetInput::press(const Press& at, const ButtonData&, InputResult& result) {
  // A button clicks on release, over the same button.
  states_.pressed = at.target.key;
  result.redraw = true;
  return true;
}

bool WidgetInput::press(const Press& at, const ToggleData& d, InputResult& result) {
  result.messages.push_back(lift(at.path, d.on_toggle(!d.is_on)));
  return false;
}

bool WidgetInput::press(const Press& at, const SliderData& d, InputResult& result) {
  const double v = slider_value_at(at.target, slider_style(d, at.ctx.theme), at.point.x);
  slider_ = SliderDrag{at.target.key, v};
  if (v != d.value) result.messages.push_back(lift(at.path, d.on_change(v)));
  return false;
}

bool WidgetInput::press(const Press& at, const PickListData& d, InputResult& result) {
  states_.open_menu = at.target.key;
  states_.menu_scroll = 0;
  states_.menu_hovered.reset();
  const MenuGeometry m = menu_geometry(at.target, at.ctx.tree.window);
  for (std::size_t i = 0; i < d.options.size(); ++i) {
    if (d.selected && *d.selected == d.options[i]) {
      states_.menu_hovered = i;
      // Bring the selected option into view in a long list.
      const float top = static_cast<float>(i) * m.option_height;
      states_.menu_scroll = std::clamp(top - m.bounds.height / 2, 0.0f, m.max_scroll);
    }
  }
  result.redraw = true;
  return false;
}

bool WidgetInput::press(const Press& at, const TextInputData&, InputResult& result) {
  // The caret goes to the character boundary nearest the pointer; moving
  // with the button down selects from there.
  const std::size_t caret = caret_at(at.ctx, at.target, at.point.x);
  if (states_.focused != at.target.key) states_.input_scroll = 0;
  states_.focused = at.target.key;
  states_.anchor = states_.caret = caret;
  selecting_ = true;
  result.redraw = true;
  return false;
}

}  // namespace tessaron::ui

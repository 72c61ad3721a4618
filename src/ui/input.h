#pragma once
// Pointer and keyboard input for the widgets of one window: hover and press,
// clicks, scrolling by wheel, scrollbar and content dragging (offsets
// remembered per scrollable), slider dragging on the step grid, toggles, the
// pick list's drop-down, and text editing with a caret.

#include <optional>
#include <string_view>
#include <vector>

#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/node.h"
#include "ui/widget_geometry.h"

namespace tessaron::ui {

struct InputResult {
  std::vector<AnyMessage> messages;  // already mapped to the program's message type
  bool relayout = false;             // a scroll offset changed
  bool redraw = false;               // a widget's look changed
  bool captured = false;             // a widget used the key press
};

struct InputContext {
  const LayoutTree& tree;
  Fonts& fonts;
  const Theme& theme;
};

class WidgetInput {
 public:
  // Pointer moves shorter than this do not start dragging the content.
  static constexpr float kDragThreshold = 4;

  InputResult cursor_moved(const InputContext& ctx, Point position);
  InputResult cursor_left(const InputContext& ctx);
  InputResult button_pressed(const InputContext& ctx);
  InputResult button_released(const InputContext& ctx);
  InputResult wheel(const InputContext& ctx, float dx, float dy);
  InputResult key_pressed(const InputContext& ctx, const KeyPress& press);
  InputResult text_entered(const InputContext& ctx, std::string_view text);
  InputResult focus_lost();
  // Whether a text input has the keyboard (and so takes pasted text).
  bool editing() const { return states_.focused != 0; }

  // After a new layout: forgets widgets that are gone, keeps the caret and
  // offsets within bounds and finds what the pointer is over now. True when
  // the look of a widget changed.
  bool sync(const InputContext& ctx);

  const ScrollOffsets& offsets() const { return offsets_; }
  const WidgetStates& states() const { return states_; }
  std::optional<Point> cursor() const { return cursor_; }

 private:
  struct ScrollDrag {
    WidgetKey key = 0;
    bool scroller = false;  // the scrollbar's scroller, else the content
    Point start;
    float start_offset = 0;
    bool active = false;
  };
  struct SliderDrag {
    WidgetKey key = 0;
    double last = 0;
  };

  // A press, as the widget under it sees it.
  struct Press {
    const InputContext& ctx;
    const LayoutNode& target;
    const std::vector<const LayoutNode*>& path;  // root to target
    Point point;
  };

  // Per kind of widget; false when the press keeps the content from being dragged.
  bool press(const Press& at, const ButtonData& d, InputResult& result);
  bool press(const Press& at, const ToggleData& d, InputResult& result);
  bool press(const Press& at, const SliderData& d, InputResult& result);
  bool press(const Press& at, const PickListData& d, InputResult& result);
  bool press(const Press& at, const TextInputData& d, InputResult& result);
  // Anything else the target may be is pressed like empty space.
  template <class Other>
  bool press(const Press&, const Other&, InputResult&) {
    return true;
  }
  void press_open_menu(const InputContext& ctx, Point p, InputResult& result);
  bool press_scrollbar(const std::vector<const LayoutNode*>& path, Point p, InputResult& result);
  void start_content_drag(const std::vector<const LayoutNode*>& path, Point p);

  void set_offset(WidgetKey key, float offset, InputResult& result);
  void update_hover(const InputContext& ctx, InputResult& result);
  void keep_caret_visible(const InputContext& ctx);

  std::optional<Point> cursor_;
  WidgetStates states_;
  ScrollOffsets offsets_;
  std::optional<ScrollDrag> drag_;
  std::optional<SliderDrag> slider_;
};

}  // namespace tessaron::ui

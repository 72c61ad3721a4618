#pragma once
// Pointer and keyboard input for the widgets of one window: hover and press,
// clicks, scrolling by wheel, scrollbar and content dragging (offsets
// remembered per scrollable), slider dragging on the step grid, toggles, the
// pick list's drop-down, text editing with a caret and a selection, and
// dragging items onto drop targets.

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/node.h"
#include "ui/widget_geometry.h"

namespace tessaron::ui {

struct InputResult {
  std::vector<AnyMessage> messages;   // already mapped to the program's message type
  bool relayout = false;              // a scroll offset changed
  bool redraw = false;                // a widget's look changed
  bool captured = false;              // a widget used the key press
  std::optional<std::string> copied;  // text to put on the clipboard
};

struct InputContext {
  const LayoutTree& tree;
  Fonts& fonts;
  const Theme& theme;
  // How far the pointer may move either side of a press, across and down,
  // before the press becomes a drag (of an item or of a scrollable's content).
  Size drag_threshold;
  // The clipboard's text, read only when a paste asks for it.
  std::function<std::string()> clipboard;
};

class WidgetInput {
 public:
  InputResult cursor_moved(const InputContext& ctx, Point position);
  InputResult cursor_left(const InputContext& ctx);
  // The primary button; `clicks` is 2 for the second press of a double click.
  InputResult button_pressed(const InputContext& ctx, int clicks = 1);
  InputResult button_released(const InputContext& ctx);
  // The secondary button: a click on a button with on_right_press.
  InputResult right_pressed(const InputContext& ctx);
  InputResult right_released(const InputContext& ctx);
  InputResult wheel(const InputContext& ctx, float dx, float dy);
  InputResult key_pressed(const InputContext& ctx, const KeyPress& press);
  InputResult text_entered(const InputContext& ctx, std::string_view text);
  // The window lost the keyboard or the pointer's capture: presses and drags end, the focused input blurs.
  InputResult focus_lost(const InputContext& ctx);
  // Gives the text input `key` the focus with its whole text selected.
  InputResult focus_input(const InputContext& ctx, WidgetKey key);

  // Whether an item is being dragged (past the threshold, not yet dropped).
  bool dragging() const { return item_ && item_->active; }
  // Ends the drag in progress without a drop (Escape).
  InputResult cancel_drag();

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
  // A press on a drag source, which becomes a drag once it moves past the threshold.
  struct ItemDrag {
    WidgetKey source = 0;
    Point press;
    Point grab;  // the press from the source's top left
    std::any payload;
    std::optional<AnyMessage> on_start;  // lifted to the program's messages
    std::optional<AnyMessage> on_end;
    bool active = false;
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
  // Whether the primary button is down on something: a right press then does nothing.
  bool primary_busy() const;
  bool press_scrollbar(const std::vector<const LayoutNode*>& path, Point p, InputResult& result);
  void start_content_drag(const std::vector<const LayoutNode*>& path, Point p);

  // Item drags (ui/widget_drag.cpp).
  bool arm_item_drag(const std::vector<const LayoutNode*>& path, Point p);
  // True while the move belongs to an item drag rather than to hover.
  bool move_item_drag(const InputContext& ctx, Point p, InputResult& result);
  // True when the release ended a drag (and so clicks nothing).
  bool release_item_drag(const InputContext& ctx, InputResult& result);
  void end_item_drag(InputResult& result);
  void update_drop_target(const InputContext& ctx);
  void sync_item_drag(const InputContext& ctx);

  // Text inputs.
  void edit_focused(const InputContext& ctx, const KeyPress& press, InputResult& result);
  void blur(const InputContext& ctx, InputResult& result, bool tell = true);
  std::size_t caret_at(const InputContext& ctx, const LayoutNode& input, float x) const;

  void set_offset(WidgetKey key, float offset, InputResult& result);
  void update_hover(const InputContext& ctx, InputResult& result);
  void keep_caret_visible(const InputContext& ctx);

  std::optional<Point> cursor_;
  WidgetStates states_;
  ScrollOffsets offsets_;
  std::optional<ScrollDrag> drag_;
  std::optional<SliderDrag> slider_;
  std::optional<ItemDrag> item_;
  bool selecting_ = false;       // the button went down in the focused input: moves select
  WidgetKey right_pressed_ = 0;  // the button the secondary button went down on
  // What a double click would send: the on_double_click of the innermost
  // button under the last primary press, lifted to the program's message
  // then, since that press's own message usually changes the view.
  std::optional<AnyMessage> double_click_;
};

}  // namespace tessaron::ui

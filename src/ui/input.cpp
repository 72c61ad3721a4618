/*
 * Turns pointer, wheel and keyboard events for one window into messages, scroll offsets and
 * changes of look. A handler gets the current layout tree, finds the widget concerned by key and
 * returns an InputResult whose messages are already lifted through the widget's path. Widgets are
 * remembered by key and not by pointer, since a tree gives way to the next one while a press or
 * drag goes on. A gesture in progress (slider, text selection, item drag, scroll drag) claims
 * pointer moves before hover does. After a new layout, sync must run before the next event:
 * several handlers read a remembered widget as its expected kind without checking again.
 */
#include "ui/input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/text_editing.h"
#include "ui/widget_path.h"

namespace tessaron::ui {

// Records the offset for the next layout, which reads this map; the node in the current tree keeps
// its old offset until then. A key not seen before starts at 0, so setting it to 0 asks for no
// relayout.
void WidgetInput::set_offset(WidgetKey key, float offset, InputResult& result) {
  auto& stored = offsets_[key];
  if (stored != offset) {
    stored = offset;
    result.relayout = true;
  }
}

// Works out hover afresh from the stored cursor, so it also serves when the widgets moved and the
// pointer did not. While content or an item is being dragged nothing counts as hovered.
void WidgetInput::update_hover(const InputContext& ctx, InputResult& result) {
  WidgetKey hovered = 0;
  if (!(drag_ && drag_->active) && !dragging()) {
    const WidgetPath path = hit_path(ctx.tree, cursor_);
    const std::size_t i = target_index(path);
    if (i != std::string::npos) hovered = path[i]->key;
  }
  if (hovered != states_.hovered) {
    states_.hovered = hovered;
    result.redraw = true;
  }
  if (states_.open_menu != 0) {
    std::optional<std::size_t> option;
    if (const auto* n = ctx.tree.find(states_.open_menu); n && cursor_) {
      option = menu_option_at(menu_geometry(*n, ctx.tree.window), n->node->as<PickListData>()->options.size(),
                              states_.menu_scroll, *cursor_);
    }
    // Off the options the last highlighted one stays, so the arrow keys go on from there.
    if (option && option != states_.menu_hovered) {
      states_.menu_hovered = option;
      result.redraw = true;
    }
  }
}

// Offers the move to the gestures in a fixed order: slider, text selection, item drag, scroll
// drag. The first that takes it returns, and hover is updated just when none did. A gesture whose
// widget has gone is dropped and the move passes on to the next.
InputResult WidgetInput::cursor_moved(const InputContext& ctx, Point position) {
  InputResult result;
  cursor_ = position;

  if (slider_) {
    const WidgetPath path = path_to(ctx.tree, slider_->key);
    if (path.empty()) {
      slider_.reset();
    } else {
      const auto& d = *path.back()->node->as<SliderData>();
      const double v = slider_value_at(*path.back(), slider_style(d, ctx.theme), position.x);
      // Several pointer positions can give the same value, so on_change is sent for a new value
      // and not for each move.
      if (v != slider_->last) {
        slider_->last = v;
        result.messages.push_back(lift(path, d.on_change(v)));
      }
      return result;
    }
  }

  if (selecting_) {
    if (const LayoutNode* n = ctx.tree.find(states_.focused)) {
      // The button went down in the focused input: the caret follows, the anchor stays.
      const std::size_t caret = caret_at(ctx, *n, position.x);
      if (caret != states_.caret) {
        states_.caret = caret;
        keep_caret_visible(ctx);
        result.redraw = true;
      }
      return result;
    }
    // The focused input is no longer in the tree, so the selection ends and the move is treated as
    // an ordinary one.
    selecting_ = false;
  }

  // Comes before the scroll drag, so an item picked up inside a scrollable is carried and does not
  // scroll the content.
  if (move_item_drag(ctx, position, result)) return result;

  if (drag_) {
    const LayoutNode* n = ctx.tree.find(drag_->key);
    // A key made from an id can come back on another kind of widget, so the kind is checked as
    // well as the presence.
    if (!n || !n->node->as<ScrollableData>()) {
      drag_.reset();
    } else {
      const bool v = scrolls_vertically(*n);
      const float delta = v ? position.y - drag_->start.y : position.x - drag_->start.x;
      if (drag_->scroller) {
        const auto bar = scrollbar_geometry(*n);
        if (bar) {
          // The scroller travels the viewport's length less its own, and that travel stands for
          // the whole of max_offset. With a viewport of 200, a scroller of 50 and a max_offset of
          // 300, a pixel of pointer movement scrolls 300 / 150 = 2. A scroller that fills the
          // track gives 0, which avoids a division by zero.
          const float track = v ? n->bounds.height - bar->scroller.height : n->bounds.width - bar->scroller.width;
          const float per_pixel = track > 0 ? n->max_offset / track : 0;
          set_offset(drag_->key, std::clamp(drag_->start_offset + delta * per_pixel, 0.0f, n->max_offset), result);
        }
        return result;
      }
      const float threshold = v ? ctx.drag_threshold.height : ctx.drag_threshold.width;
      // Up to and including the threshold the press can still become a click, and the move falls
      // through to hover. Once active, the drag stays active even if the pointer comes back.
      if (!drag_->active && std::fabs(delta) > threshold) {
        // Dragging the content: whatever was pressed will not be clicked, nor double-clicked.
        drag_->active = true;
        double_click_.reset();
        states_.pressed = 0;
        states_.hovered = 0;
        result.redraw = true;
      }
      // The offset runs against the pointer: pulled down by 10 from a start offset of 50, the
      // content scrolls to 40. Measuring from the start and not from the last move keeps clamped
      // moves from adding up to a drift.
      if (drag_->active) {
        // The content stays under the pointer from where it was grabbed.
        set_offset(drag_->key, std::clamp(drag_->start_offset - delta, 0.0f, n->max_offset), result);
        return result;
      }
    }
  }

  update_hover(ctx, result);
  return result;
}

// Clears the cursor first, so the drop target below is worked out with no pointer position. A
// pressed button and a scroll drag are left as they are.
InputResult WidgetInput::cursor_left(const InputContext& ctx) {
  InputResult result;
  cursor_.reset();
  if (states_.hovered != 0 || states_.menu_hovered) result.redraw = true;
  states_.hovered = 0;
  states_.menu_hovered.reset();
  if (dragging()) {
    // The drag goes on, as the release may still come. The copy stays where
    // the pointer left (a host may report leaving again and again while it
    // holds the pointer); nothing under it would take a drop now.
    const DragLook before = states_.drag;
    update_drop_target(ctx);
    if (states_.drag != before) result.redraw = true;
  }
  return result;
}

// Ends the gesture that owns the button, in the same order as cursor_moved tries them. A click is
// considered last, for a release that ended no slider, selection, item or content drag.
InputResult WidgetInput::button_released(const InputContext& ctx) {
  InputResult result;
  if (slider_) {
    const WidgetPath path = path_to(ctx.tree, slider_->key);
    if (!path.empty()) {
      if (const auto& release = path.back()->node->as<SliderData>()->on_release) {
        result.messages.push_back(lift(path, *release));
      }
    }
    // Reset even when the slider has left the tree; on_release is then not sent.
    slider_.reset();
    return result;
  }
  if (selecting_) {
    selecting_ = false;
    return result;
  }
  if (release_item_drag(ctx, result)) return result;
  if (drag_) {
    // Read before the reset below destroys it. A press on the content that stayed within the
    // threshold is not a drag and goes on to the click.
    const bool dragged = drag_->active && !drag_->scroller;
    drag_.reset();
    if (dragged) {
      // Hover was held at none during the drag, so what now lies under the pointer has to be found
      // again.
      update_hover(ctx, result);
      return result;
    }
  }
  if (states_.pressed != 0) {
    const WidgetKey pressed = states_.pressed;
    states_.pressed = 0;
    result.redraw = true;
    // Judged by the path under the pointer now together with the key that was pressed, so click_on
    // can compare where the button went down and came up.
    if (auto m = click_on(hit_path(ctx.tree, cursor_), pressed, &ButtonData::on_press)) {
      result.messages.push_back(std::move(*m));
    }
  }
  return result;
}

// An open drop-down under the pointer takes the wheel first. Otherwise the scrollables under the
// pointer are tried from the innermost outwards, and one already at its end lets the next one out
// scroll.
InputResult WidgetInput::wheel(const InputContext& ctx, float dx, float dy) {
  InputResult result;
  if (!cursor_) return result;
  if (states_.open_menu != 0) {
    if (const auto* n = ctx.tree.find(states_.open_menu)) {
      const MenuGeometry m = menu_geometry(*n, ctx.tree.window);
      if (m.bounds.contains(*cursor_)) {
        // The menu scrolls by redrawing alone, as its geometry is not part of the layout tree. The
        // options move under a still pointer, hence the new hover.
        states_.menu_scroll = std::clamp(states_.menu_scroll - dy, 0.0f, m.max_scroll);
        result.redraw = true;
        update_hover(ctx, result);
        return result;
      }
    }
  }
  const WidgetPath path = hit_path(ctx.tree, cursor_);
  for (std::size_t i = path.size(); i-- > 0;) {
    const LayoutNode& n = *path[i];
    if (!n.node->as<ScrollableData>()) continue;
    // A vertical wheel also scrolls a horizontal strip.
    const float delta = scrolls_vertically(n) ? dy : (dx != 0 ? dx : dy);
    if (delta == 0) continue;
    // A negative delta moves towards the end: offset 30 and delta -60 give 90, or 80 where
    // max_offset is 80.
    const float next = std::clamp(n.offset - delta, 0.0f, n.max_offset);
    if (next != n.offset) {
      set_offset(n.key, next, result);
      return result;
    }
  }
  return result;
}

// An open menu takes the keyboard before the focused input. Keys it has no use for are returned as
// not captured, and they do not reach the input either.
InputResult WidgetInput::key_pressed(const InputContext& ctx, const KeyPress& press) {
  InputResult result;
  const NamedKey k = press.key.named;

  if (states_.open_menu != 0) {
    const WidgetPath path = path_to(ctx.tree, states_.open_menu);
    if (path.empty()) return result;
    const auto& d = *path.back()->node->as<PickListData>();
    const std::size_t count = d.options.size();
    if (k == NamedKey::Escape) {
      states_.open_menu = 0;
    } else if (k == NamedKey::ArrowDown && count > 0) {
      // With nothing highlighted the first option is taken. The highlight stops at the last option
      // and does not wrap round.
      states_.menu_hovered = states_.menu_hovered ? std::min(*states_.menu_hovered + 1, count - 1) : 0;
    } else if (k == NamedKey::ArrowUp && count > 0) {
      // Tested before subtracting, because the index is unsigned and 0 - 1 would become a huge
      // number.
      states_.menu_hovered = states_.menu_hovered ? (*states_.menu_hovered > 0 ? *states_.menu_hovered - 1 : 0) : 0;
    } else if (k == NamedKey::Enter) {
      // The program may have shortened the options since the highlight was set, so the index is
      // checked again. Enter closes the menu even with nothing highlighted.
      if (states_.menu_hovered && *states_.menu_hovered < count) {
        result.messages.push_back(lift(path, d.on_select(d.options[*states_.menu_hovered])));
      }
      states_.open_menu = 0;
    } else {
      return result;
    }
    result.captured = true;
    result.redraw = true;
    return result;
  }

  if (states_.focused != 0) edit_focused(ctx, press, result);
  return result;
}

// Runs one editing key against the text the program last supplied. The text itself is not changed
// here: the new one goes out through on_input, while caret and selection move at once. If the
// program refuses the edit, sync brings them back within the text.
void WidgetInput::edit_focused(const InputContext& ctx, const KeyPress& press, InputResult& result) {
  const WidgetPath path = path_to(ctx.tree, states_.focused);
  if (path.empty()) return;
  const auto& d = *path.back()->node->as<TextInputData>();
  const EditCommand command = edit_command(press);
  result.captured = true;
  switch (command.key) {
    case EditKey::Submit:
      if (d.on_submit) result.messages.push_back(lift(path, *d.on_submit));
      return;
    case EditKey::Cancel:
      if (d.on_cancel) result.messages.push_back(lift(path, *d.on_cancel));
      // A cancelled edit reports on_cancel and not on_blur as well, so a program that saves on
      // blur does not save what was just cancelled.
      blur(ctx, result, false);
      return;
    case EditKey::None: {
      // Typing arrives as text; shortcuts with Control, Alt or the logo key,
      // and keys that mean nothing to a field, are not ours.
      const Modifiers& m = press.modifiers;
      if (press.key.is_character()) {
        // The text comes separately through text_entered; capturing the key press tells the caller
        // that the field is using it. Shift is left out of the test since it belongs to ordinary
        // typing.
        result.captured = !(m.control || m.alt || m.logo);
      } else {
        result.captured = press.key.named == NamedKey::Space;
      }
      return;
    }
    default: break;
  }
  const std::string clipboard = command.key == EditKey::Paste && ctx.clipboard ? ctx.clipboard() : std::string();
  EditOutcome outcome = apply_edit(command, d.value, {states_.anchor, states_.caret}, d.max_length, clipboard);
  states_.anchor = outcome.selection.anchor;
  states_.caret = outcome.selection.caret;
  result.copied = std::move(outcome.copied);
  // Moving the caret or copying leaves the text as it was and sends no on_input.
  if (outcome.text && *outcome.text != d.value)
    result.messages.push_back(lift(path, d.on_input(std::move(*outcome.text))));
  result.redraw = true;
  keep_caret_visible(ctx);
}

// Puts typed text in place of the selection, or at the caret when anchor and caret are equal. The
// field is scrolled to the caret later, by sync, once the new text has been laid out.
InputResult WidgetInput::text_entered(const InputContext& ctx, std::string_view text) {
  InputResult result;
  if (states_.focused == 0) return result;
  const WidgetPath path = path_to(ctx.tree, states_.focused);
  if (path.empty()) return result;
  const auto& d = *path.back()->node->as<TextInputData>();
  EditOutcome outcome = replace_selection(d.value, {states_.anchor, states_.caret}, text, d.max_length);
  if (!outcome.text) return result;
  states_.anchor = outcome.selection.anchor;
  states_.caret = outcome.selection.caret;
  result.messages.push_back(lift(path, d.on_input(std::move(*outcome.text))));
  result.redraw = true;
  return result;
}

// The drop-down is closed without a selection, and the focused input is told through on_blur.
InputResult WidgetInput::focus_lost(const InputContext& ctx) {
  InputResult result;
  if (states_.pressed != 0 || states_.open_menu != 0) result.redraw = true;
  states_.pressed = 0;
  states_.open_menu = 0;
  states_.menu_hovered.reset();
  right_pressed_ = 0;
  // The first press of a double click stays remembered: a click often hands
  // the keyboard to another window (a card's click activates the group's
  // windows) before the second press, which the system still counts.
  drag_.reset();
  slider_.reset();
  end_item_drag(result);
  blur(ctx, result);
  return result;
}

// The input losing focus sends its on_blur before the new one is set; focusing the same input
// again sends none. A key that is not a text input in this tree leaves the focus alone.
InputResult WidgetInput::focus_input(const InputContext& ctx, WidgetKey key) {
  InputResult result;
  const LayoutNode* n = ctx.tree.find(key);
  const auto* d = n ? n->node->as<TextInputData>() : nullptr;
  if (!d) return result;
  if (states_.focused != key) blur(ctx, result);
  states_.focused = key;
  states_.anchor = 0;
  // Caret and anchor are byte offsets into the UTF-8 value, so the whole of a five-letter ASCII
  // name is 0 to 5.
  states_.caret = d->value.size();
  states_.input_scroll = 0;
  keep_caret_visible(ctx);
  result.redraw = true;
  return result;
}

// Takes the focus away and ends a selection by mouse. With `tell` false, or when the input has
// left the tree, no on_blur is sent.
void WidgetInput::blur(const InputContext& ctx, InputResult& result, bool tell) {
  selecting_ = false;
  if (states_.focused == 0) return;
  if (tell) {
    const WidgetPath path = path_to(ctx.tree, states_.focused);
    if (!path.empty()) {
      if (const auto& on_blur = path.back()->node->as<TextInputData>()->on_blur) {
        result.messages.push_back(lift(path, *on_blur));
      }
    }
  }
  states_.focused = 0;
  states_.anchor = states_.caret = 0;
  states_.input_scroll = 0;
  result.redraw = true;
}

std::size_t WidgetInput::caret_at(const InputContext& ctx, const LayoutNode& input, float x) const {
  // The character boundary nearest the pointer.
  const auto& d = *input.node->as<TextInputData>();
  // Just the focused input is scrolled; the others show their text from the start.
  const float scroll = states_.focused == input.key ? states_.input_scroll : 0;
  const float along = x - text_input_inner(input).x + scroll;
  const auto b = ctx.fonts.boundaries(d.value, input.text_size);
  std::size_t best = 0;
  for (std::size_t i = 1; i < b.x.size(); ++i) {
    // With boundaries at 0, 8 and 16 and the pointer at 5, the one at 8 is nearer (3 against 5).
    // On a tie the left one stays, as the comparison is strict.
    if (std::fabs(b.x[i] - along) < std::fabs(b.x[best] - along)) best = i;
  }
  return b.offsets[best];
}

// Changes the field's scroll by the least that brings the caret into view, using the text in the
// current tree.
void WidgetInput::keep_caret_visible(const InputContext& ctx) {
  const LayoutNode* n = ctx.tree.find(states_.focused);
  if (!n) return;
  const auto& d = *n->node->as<TextInputData>();
  const Rectangle inner = text_input_inner(*n);
  const auto b = ctx.fonts.boundaries(d.value, n->text_size);
  // The end of the text stands in when the caret lies past the last boundary, as it can just after
  // a paste whose result is not laid out yet.
  float caret_x = b.x.back();
  for (std::size_t i = 0; i < b.offsets.size(); ++i) {
    if (b.offsets[i] >= states_.caret) {
      caret_x = b.x[i];
      break;
    }
  }
  float& scroll = states_.input_scroll;
  // Leaves one pixel free on the right, so a caret at the end of the text is still inside the
  // field. With an inner width of 101 and the caret at 130, the scroll becomes 30.
  const float room = std::max(1.0f, inner.width - 1);
  if (caret_x - scroll > room) scroll = caret_x - room;
  if (caret_x < scroll) scroll = caret_x;
  // No empty room on the right while text lies hidden on the left.
  scroll = std::clamp(scroll, 0.0f, std::max(0.0f, b.x.back() - room));
}

// Compares the remembered state with the new tree. Press, focus and drag keys are kept only while
// their widget is present and of the same kind; the rest are cleared.
bool WidgetInput::sync(const InputContext& ctx) {
  const WidgetStates before = states_;
  // `tag` is passed for its type alone, which names the kind the widget must still have.
  const auto is = [&](WidgetKey key, auto tag) {
    const LayoutNode* n = ctx.tree.find(key);
    return n && n->node->template as<decltype(tag)>() != nullptr;
  };
  if (states_.focused != 0) {
    if (!is(states_.focused, TextInputData{})) {
      // Cleared directly and not through blur, so a field removed by the program sends no on_blur.
      states_.focused = 0;
      states_.anchor = states_.caret = 0;
      states_.input_scroll = 0;
      selecting_ = false;
    } else {
      // The program may have changed the text or refused the edit.
      const auto& value = ctx.tree.find(states_.focused)->node->as<TextInputData>()->value;
      // The step back to a boundary keeps the offset from falling inside a multi-byte character or
      // past the end of a shorter text.
      states_.caret = boundary_at_or_before(value, states_.caret);
      states_.anchor = boundary_at_or_before(value, states_.anchor);
      keep_caret_visible(ctx);
    }
  }
  if (states_.open_menu != 0 && !is(states_.open_menu, PickListData{})) {
    states_.open_menu = 0;
    states_.menu_hovered.reset();
  }
  if (states_.pressed != 0 && !is(states_.pressed, ButtonData{})) states_.pressed = 0;
  if (right_pressed_ != 0 && !is(right_pressed_, ButtonData{})) right_pressed_ = 0;
  if (slider_ && !is(slider_->key, SliderData{})) slider_.reset();
  if (drag_ && !is(drag_->key, ScrollableData{})) drag_.reset();
  sync_item_drag(ctx);

  // Remember offsets as the layout clamped them.
  const auto remember = [&](const auto& self, const LayoutNode& n) -> void {
    // Entries of scrollables not in this tree are left in the map, so one that returns with the
    // same key gets its old position back.
    if (n.node->as<ScrollableData>()) offsets_[n.key] = n.offset;
    for (const auto& c : n.children) self(self, c);
  };
  if (ctx.tree.root.node) remember(remember, ctx.tree.root);

  InputResult hover;
  // Runs after the offsets and gestures are settled, since hover depends on whether a drag is
  // still active.
  update_hover(ctx, hover);
  return hover.redraw || before.focused != states_.focused || before.caret != states_.caret ||
         before.anchor != states_.anchor || before.input_scroll != states_.input_scroll ||
         before.open_menu != states_.open_menu || before.pressed != states_.pressed || before.drag != states_.drag;
}

}  // namespace tessaron::ui

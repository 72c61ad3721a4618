/*
 * Turns a laid-out widget tree into a flat list of drawing commands, and paints such a list onto a
 * canvas. build_display_list walks the tree from parent to children, so children paint over their
 * parent, while an open menu and the dragged widget's copy are gathered in lists of their own and
 * appended last. Renderer::paint replays the commands in order, which is why each push needs its
 * pop later in the list. The list is in layout units; paint multiplies by the scale and only then
 * asks for glyph masks and scaled images.
 */
#include "ui/display_list.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace tessaron::ui {

bool operator==(const TextCommand& a, const TextCommand& b) {
  if (!(a.box == b.box && a.align_x == b.align_x && a.color == b.color)) return false;
  // The same shaped text, or none on both sides, needs no closer look. Otherwise size and glyphs
  // are compared by value, so texts shaped separately for two frames can still be equal and the
  // repaint can be skipped.
  if (a.text == b.text) return true;
  if (!a.text || !b.text) return false;
  return a.text->size == b.text->size && a.text->glyphs == b.text->glyphs;
}

namespace {

constexpr float kUnbounded = std::numeric_limits<float>::infinity();

Rectangle circle(float cx, float cy, float r) { return {cx - r, cy - r, 2 * r, 2 * r}; }

// Walks the tree once and appends commands to wherever out_ points: the caller's list, or ghost_
// while the dragged widget is copied. Good for a single run(), since overlay_, ghost_ and
// ghost_taken_ are not reset.
class Builder {
 public:
  Builder(const LayoutTree& tree, const WidgetStates& states, const Theme& theme, Fonts& fonts, DisplayList& out)
      : tree_(tree), states_(states), theme_(theme), fonts_(fonts), out_(&out.commands) {}

  void run() {
    if (!tree_.root.node) return;
    visit(tree_.root, theme_.text, window());
    // Appended after the whole walk, when the clips pushed on the way have been popped again, so a
    // menu is neither cut by the scrollable its pick list lies in nor covered by widgets drawn
    // later.
    out_->insert(out_->end(), overlay_.begin(), overlay_.end());
    // The dragged widget's copy, above everything.
    if (!ghost_.empty()) {
      out_->push_back(PushLayerCommand{ghost_bounds_, theme_.drag.ghost_opacity});
      out_->insert(out_->end(), ghost_.begin(), ghost_.end());
      out_->push_back(PopLayerCommand{});
    }
  }

 private:
  using Commands = std::vector<DrawCommand>;

  static void box(Commands& to, const Rectangle& bounds, const Appearance& a) {
    const Color bg = a.background.value_or(Color::transparent());
    // A box with neither a visible background nor a visible border adds no command.
    if (bg.is_invisible() && (a.border.width <= 0 || a.border.color.is_invisible())) return;
    to.push_back(BoxCommand{bounds, a.border.radius, bg, a.border.color, a.border.width});
  }

  void text(Commands& to, const Rectangle& area, std::shared_ptr<const ShapedText> shaped, Color color, Alignment ax,
            Alignment ay) {
    if (!shaped || shaped->glyphs.empty() || color.is_invisible()) return;
    // Only the vertical alignment is settled here, for the text block as a whole. The horizontal
    // one travels with the command, because paint() applies it to each line by that line's own
    // width.
    const float y = area.y + align_offset(area.height - shaped->bounds.height, ay);
    // The initialisers in braces run from left to right, so the height is read from `shaped`
    // before the pointer is moved out of it.
    to.push_back(TextCommand{{area.x, y, area.width, shaped->bounds.height}, ax, std::move(shaped), color});
  }

  Rectangle window() const { return {0, 0, tree_.window.width, tree_.window.height}; }

  // Draws one node and, through draw(), its subtree. `text_color` is what text without a colour of
  // its own inherits; `clip` is the area still visible here. A node wholly outside `clip` is
  // dropped with its children, even those that reach beyond its bounds.
  void visit(const LayoutNode& n, Color text_color, const Rectangle& clip) {
    const DragLook& drag = states_.drag;
    // Taken before culling: the copy shows even when its source is scrolled away.
    if (drag.source != 0 && n.key == drag.source && !ghost_taken_) take_ghost(n, text_color);
    if (!n.bounds.intersection(clip)) return;  // nothing of it can show
    std::visit([&](const auto& data) { draw(n, data, text_color, clip); }, n.node->data);
    // Marked after the node's own subtree, so the mark lies over it. The copy in the ghost gets no
    // mark, and a key of 0 stands for no target.
    if (drag.target != 0 && n.key == drag.target && !in_ghost_) mark_drop(n);
  }

  // Draws the source again into ghost_, moved to where the pointer holds it.
  void take_ghost(const LayoutNode& n, Color text_color) {
    // Set before drawing, so that a second node with the same key, inside this one or later in the
    // tree, does not start another copy.
    ghost_taken_ = true;
    const Point at = states_.drag.ghost;
    // By whole pixels, so the copy keeps the source's sub-pixel placement and looks the same.
    const float dx = std::round(at.x - n.bounds.x);
    // For example, a source at y 10.3 held at 50 moves by round(39.7) = 40 and lands at 50.3, with
    // its fraction kept.
    const float dy = std::round(at.y - n.bounds.y);
    // Cut by the window where the copy lands, not by the viewport the source lies in.
    const Rectangle clip = window().translated(-dx, -dy);
    // The copy is drawn at the source's place and moved afterwards, so the window was shifted the
    // opposite way: with dx 40 and a window 800 wide, the clip runs from -40 to 760. A source that
    // would land outside leaves ghost_ empty, and run() then adds no layer.
    if (!n.bounds.intersection(clip)) return;
    Commands* main = out_;
    out_ = &ghost_;
    in_ghost_ = true;
    std::visit([&](const auto& data) { draw(n, data, text_color, clip); }, n.node->data);
    in_ghost_ = false;
    out_ = main;
    // Moves every command of the copy, its clips included, so nested clipping still fits the
    // widget at its new place.
    for (auto& c : ghost_) c = translated(std::move(c), dx, dy);
    ghost_bounds_ = n.bounds.translated(dx, dy);
  }

  // Where a drop would land: a highlight over the target, or a line at its edge.
  void mark_drop(const LayoutNode& n) {
    const DragStyle& style = theme_.drag;
    if (states_.drag.place == DropPlace::Onto) {
      Appearance look = style.highlight;
      // Follows the corners of the target, so the highlight does not stick out past a rounded
      // container or button.
      if (const auto radius = own_radius(*n.node)) look.border.radius = *radius;
      box(*out_, n.bounds, look);
    } else if (!style.line.is_invisible() && style.line_width > 0) {
      const float width = style.line_width;
      // A radius of half the width rounds off the ends of the line.
      out_->push_back(BoxCommand{drop_line(n, states_.drag.place, width), width / 2, style.line, {}, 0});
    }
  }

  // The corner radius a container or button draws with, if it has one.
  std::optional<Radius> own_radius(const Node& node) const {
    Radius r;
    if (const auto* c = node.as<ContainerData>()) r = c->style.border.radius;
    if (const auto* b = node.as<ButtonData>()) r = (b->style ? *b->style : theme_.button).normal.border.radius;
    // A radius equal to the default counts as none, so mark_drop keeps the radius of the highlight
    // style.
    if (r == Radius{}) return std::nullopt;
    return r;
  }

  void children(const LayoutNode& n, Color text_color, const Rectangle& clip) {
    for (const auto& c : n.children) visit(c, text_color, clip);
  }

  void clipped_children(const LayoutNode& n, Color text_color, const Rectangle& clip) {
    // Children get the overlap of both areas, so they are culled against what really shows: bounds
    // from 0 to 100 within a clip from 50 to 200 leave 50 to 100. Without an overlap it returns
    // before the push, which keeps push and pop paired.
    const auto inner = n.bounds.intersection(clip);
    if (!inner) return;
    out_->push_back(PushClipCommand{*inner});
    children(n, text_color, *inner);
    out_->push_back(PopClipCommand{});
  }

  void draw(const LayoutNode& n, const TextData& t, Color text_color, const Rectangle&) {
    text(*out_, n.bounds, n.text, t.color.value_or(text_color), t.align_x, t.align_y);
  }

  void draw(const LayoutNode&, const SpaceData&, Color, const Rectangle&) {}

  void draw(const LayoutNode& n, const ImageData& img, Color, const Rectangle&) {
    // Also keeps the divisions by the image's width and height below from dividing by zero.
    if (img.image.empty()) return;
    Rectangle r = n.bounds;
    if (img.fit == ContentFit::Contain) {
      const float iw = static_cast<float>(img.image.width());
      const float ih = static_cast<float>(img.image.height());
      // The smaller ratio makes the whole picture fit: 200 x 100 in a 100 x 100 box gives min(0.5,
      // 1), so 100 x 50, centred with 25 free above and below. With any other fit the picture is
      // stretched over the bounds.
      const float scale = std::min(r.width / iw, r.height / ih);
      const float w = iw * scale;
      const float h = ih * scale;
      r = {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
    }
    const float x0 = std::round(r.x);
    const float y0 = std::round(r.y);
    // Rounds the edges and takes the size from them: from 10.4 to 30.6 becomes 10 to 31, 21 wide,
    // so pictures that share an edge still share it.
    const Rectangle whole{x0, y0, std::round(r.right()) - x0, std::round(r.bottom()) - y0};
    // Written as !(opacity > 0) so that a NaN opacity is rejected too.
    if (whole.width < 1 || whole.height < 1 || !(img.opacity > 0)) return;
    out_->push_back(ImageCommand{whole, img.image, img.radius, std::min(img.opacity, 1.0f)});
  }

  void draw(const LayoutNode& n, const ContainerData& c, Color text_color, const Rectangle& clip) {
    box(*out_, n.bounds, c.style);
    // The container's text colour, if set, replaces the inherited one for the whole subtree, until
    // a node further down sets its own.
    const Color inner = c.style.text_color.value_or(text_color);
    if (c.clip) {
      clipped_children(n, inner, clip);
    } else {
      children(n, inner, clip);
    }
  }

  void draw(const LayoutNode& n, const FlexData& f, Color text_color, const Rectangle& clip) {
    if (f.clip) {
      clipped_children(n, text_color, clip);
    } else {
      children(n, text_color, clip);
    }
  }

  void draw(const LayoutNode& n, const LayersData&, Color text_color, const Rectangle& clip) {
    children(n, text_color, clip);
  }

  void draw(const LayoutNode& n, const MapData&, Color text_color, const Rectangle& clip) {
    children(n, text_color, clip);
  }

  void draw(const LayoutNode& n, const ButtonData& b, Color text_color, const Rectangle& clip) {
    const ButtonStyle& style = b.style ? *b.style : theme_.button;
    const Appearance* a = &style.normal;
    // A button without on_press is disabled, and keeps the normal look if the style has no
    // disabled one. The pressed look needs the pointer to be still over the button, and the
    // hovered look shows only while nothing is held down, so dragging from one button across
    // another does not light up the second.
    if (!b.on_press) {
      if (style.disabled) a = &*style.disabled;
    } else if (states_.pressed == n.key && states_.hovered == n.key) {
      a = &style.pressed;
    } else if (states_.hovered == n.key && states_.pressed == 0) {
      a = &style.hovered;
    }
    box(*out_, n.bounds, *a);
    children(n, a->text_color.value_or(text_color), clip);
  }

  void draw(const LayoutNode& n, const ScrollableData& s, Color text_color, const Rectangle& clip) {
    // Pops its clip before the bar is drawn, so the rail and scroller lie over the content and
    // under the outer clip only.
    clipped_children(n, text_color, clip);
    const auto bar = scrollbar_geometry(n);
    if (!bar) return;
    const ScrollbarStyle& style = s.style ? *s.style : theme_.scrollbar;
    if (!style.rail.is_invisible()) out_->push_back(BoxCommand{bar->rail, style.radius, style.rail, {}, 0});
    if (!style.scroller.is_invisible()) out_->push_back(BoxCommand{bar->scroller, style.radius, style.scroller, {}, 0});
  }

  void draw(const LayoutNode& n, const ToggleData& t, Color, const Rectangle&) {
    const ToggleStyle& style = t.style ? *t.style : theme_.toggle;
    const Rectangle& b = n.bounds;
    // The track is twice as wide as high. In bounds of 40 x 30, h is min(30, 20) = 20, so the
    // track is 40 x 20 and starts 5 down; the knob has radius 8 and its centre at 30 when on, at
    // 10 when off.
    const float h = std::min(b.height, b.width / 2);
    const Rectangle track{b.x, b.y + (b.height - h) / 2, 2 * h, h};
    out_->push_back(BoxCommand{track, h / 2, t.is_on ? style.track_on : style.track_off, {}, 0});
    const float r = std::max(1.0f, h / 2 - 2);
    const float cx = t.is_on ? track.right() - h / 2 : track.x + h / 2;
    out_->push_back(BoxCommand{circle(cx, track.y + h / 2, r), r, style.knob, {}, 0});
  }

  void draw(const LayoutNode& n, const SliderData& s, Color, const Rectangle&) {
    const SliderStyle& style = s.style ? *s.style : theme_.slider;
    const SliderGeometry g = slider_geometry(n, style);
    const float rr = style.rail_thickness / 2;
    // Painted from back to front: the whole rail as empty, the filled part from its left end to
    // the handle, then the handle over both.
    out_->push_back(BoxCommand{g.rail, rr, style.rail_empty, {}, 0});
    out_->push_back(
        BoxCommand{{g.rail.x, g.rail.y, g.handle_x - g.rail.x, g.rail.height}, rr, style.rail_filled, {}, 0});
    out_->push_back(BoxCommand{circle(g.handle_x, g.center_y, g.handle_radius), g.handle_radius, style.handle,
                               style.handle_border, 1});
  }

  void draw(const LayoutNode& n, const PickListData& p, Color, const Rectangle&) {
    const PickListStyle& style = p.style ? *p.style : theme_.pick_list;
    const bool open = states_.open_menu == n.key;
    // The field keeps its hovered look while its menu is open, even when the pointer has moved
    // onto the options.
    const Appearance& field = (open || states_.hovered == n.key) ? style.field_hovered : style.field;
    box(*out_, n.bounds, field);
    const float size = n.text_size;
    const Rectangle inner{n.bounds.x + p.padding.left, n.bounds.y, n.bounds.width - p.padding.horizontal(),
                          n.bounds.height};
    const Color value_color = field.text_color.value_or(theme_.text);
    if (p.selected) {
      text(*out_, inner, fonts_.shape(*p.selected, size, size * 1.3f, kUnbounded), value_color, Alignment::Start,
           Alignment::Center);
    } else {
      text(*out_, inner, fonts_.shape(p.placeholder, size, size * 1.3f, kUnbounded), style.placeholder,
           Alignment::Start, Alignment::Center);
    }
    const float aw = pick_list_arrow_width(size);
    const float cx = n.bounds.right() - p.padding.right - aw / 2 + 4;
    const float cy = n.bounds.y + n.bounds.height / 2;
    // With a text size of 16 the arrow is 8 wide and round(4.48) = 4 high, pointing down.
    const float w = std::round(size * 0.5f);
    const float h = std::round(size * 0.28f);
    out_->push_back(TriangleCommand{{cx - w / 2, cy - h / 2}, {cx + w / 2, cy - h / 2}, {cx, cy + h / 2}, style.arrow});
    if (open) menu(n, p, style);
  }

  // Writes to overlay_ and not to out_, so the commands wait until run() puts them over the
  // finished tree.
  void menu(const LayoutNode& n, const PickListData& p, const PickListStyle& style) {
    const MenuGeometry m = menu_geometry(n, tree_.window);
    overlay_.push_back(BoxCommand{m.bounds, style.menu_border.radius, style.menu_background, style.menu_border.color,
                                  style.menu_border.width});
    const Rectangle inner{m.bounds.x + 1, m.bounds.y + 1, m.bounds.width - 2, m.bounds.height - 2};
    overlay_.push_back(PushClipCommand{inner});
    const float size = n.text_size;
    for (std::size_t i = 0; i < p.options.size(); ++i) {
      // Rows are placed by index and shifted up by the scroll. With rows 20 high and a scroll of
      // 30, row 0 ends 10 above the inner top and is skipped before its text is shaped; row 1 is
      // half visible and is cut by the clip.
      const Rectangle row{inner.x, inner.y + static_cast<float>(i) * m.option_height - states_.menu_scroll, inner.width,
                          m.option_height};
      if (!row.intersection(inner)) continue;
      const bool hovered = states_.menu_hovered == i;
      // Compared by text, so options with equal text all count as selected. The hovered look takes
      // precedence over the selected one.
      const bool selected = p.selected && *p.selected == p.options[i];
      if (hovered) {
        overlay_.push_back(BoxCommand{row, 0, style.option_hovered_background, {}, 0});
      } else if (selected) {
        overlay_.push_back(BoxCommand{row, 0, style.option_selected_background, {}, 0});
      }
      const Rectangle text_area{row.x + p.padding.left, row.y, row.width - p.padding.horizontal(), row.height};
      text(overlay_, text_area, fonts_.shape(p.options[i], size, size * 1.3f, kUnbounded),
           hovered ? style.option_hovered_text : style.menu_text, Alignment::Start, Alignment::Center);
    }
    overlay_.push_back(PopClipCommand{});
  }

  void draw(const LayoutNode& n, const TextInputData& t, Color, const Rectangle& clip) {
    const TextInputStyle& style = t.style ? *t.style : theme_.text_input;
    const bool focused = states_.focused == n.key;
    Appearance field = style.field;
    if (focused) field.border.color = style.focused_border;
    box(*out_, n.bounds, field);
    const Rectangle inner = text_input_inner(n);
    const auto visible = inner.intersection(clip);
    // Returns before the clip is pushed, so no push is left without its pop; the field's box is
    // already in the list.
    if (!visible) return;
    out_->push_back(PushClipCommand{*visible});
    const float size = n.text_size;
    const float line = size * 1.3f;
    const float line_y = inner.y + (inner.height - line) / 2;
    // There is one caret, anchor and scroll for the whole window, belonging to the focused input.
    // Other inputs show their text from its start.
    const float scroll = focused ? states_.input_scroll : 0;
    const Rectangle area{inner.x - scroll, inner.y, kUnbounded, inner.height};
    Fonts::Boundaries b;
    // The pen position before the character at `offset`.
    const auto x_of = [&](std::size_t offset) {
      // Takes the first boundary at or after the offset: with boundaries at 0, 1 and 3, offset 2
      // gives the position of 3. An offset past the end gives the last position, and no boundaries
      // give 0.
      for (std::size_t i = 0; i < b.offsets.size(); ++i) {
        if (b.offsets[i] >= offset) return b.x[i];
      }
      return b.x.empty() ? 0.0f : b.x.back();
    };
    if (focused) {
      b = fonts_.boundaries(t.value, size);
      // The anchor may lie on either side of the caret, depending on which way the selection was
      // made. Equal offsets mean that nothing is selected.
      const std::size_t from = std::min(states_.anchor, states_.caret);
      const std::size_t to = std::max(states_.anchor, states_.caret);
      if (from != to && !style.selection.is_invisible()) {
        const float x0 = inner.x + x_of(from) - scroll;
        // Added before the text, so the glyphs stay readable over the selection. With inner.x 10,
        // scroll 5 and positions 20 and 50, it starts at 25 and is 30 wide.
        out_->push_back(BoxCommand{{x0, line_y, inner.x + x_of(to) - scroll - x0, line}, 0, style.selection, {}, 0});
      }
    }
    if (t.value.empty()) {
      text(*out_, {inner.x, inner.y, inner.width, inner.height},
           fonts_.shape(t.placeholder, size, size * 1.3f, kUnbounded), style.placeholder, Alignment::Start,
           Alignment::Center);
    } else {
      // Starts `scroll` to the left and is wider by as much, so the right edge stays that of the
      // inner area while the text slides under the clip.
      text(*out_, {area.x, area.y, inner.width + scroll, area.height},
           fonts_.shape(t.value, size, size * 1.3f, kUnbounded), style.value, Alignment::Start, Alignment::Center);
    }
    if (focused) {
      // Rounded to a whole unit, so at scale 1 the line one unit wide fills one pixel column and
      // is not spread over two.
      const float caret_x = std::round(inner.x + x_of(states_.caret) - scroll);
      out_->push_back(BoxCommand{{caret_x, line_y, 1, line}, 0, style.caret, {}, 0});
    }
    out_->push_back(PopClipCommand{});
  }

  const LayoutTree& tree_;
  const WidgetStates& states_;
  const Theme& theme_;
  Fonts& fonts_;
  Commands* out_;  // the frame's commands, or the ghost's while it is taken
  Commands overlay_;
  Commands ghost_;
  Rectangle ghost_bounds_;
  bool ghost_taken_ = false;
  bool in_ghost_ = false;
};

// Mixes the address of the pixels with the target size, so one image drawn at two sizes has two
// entries. The width goes into the upper half, which tells 100 x 50 from 50 x 100. Different
// inputs may still give the same key, so scaled() checks the entry it finds.
std::uint64_t image_key(const RgbaImage& image, int width, int height) {
  const auto address = reinterpret_cast<std::uintptr_t>(image.pixels().data());
  return (static_cast<std::uint64_t>(address) * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::uint64_t>(width) << 32) ^
         static_cast<std::uint64_t>(height);
}

}  // namespace

DrawCommand translated(DrawCommand command, float dx, float dy) {
  std::visit(
      [&](auto& c) {
        using C = std::decay_t<decltype(c)>;
        // The two pop commands match no branch, as they hold no position.
        if constexpr (std::is_same_v<C, BoxCommand> || std::is_same_v<C, ImageCommand> ||
                      std::is_same_v<C, PushClipCommand> || std::is_same_v<C, PushLayerCommand>) {
          c.bounds = c.bounds.translated(dx, dy);
        } else if constexpr (std::is_same_v<C, TextCommand>) {
          // Moving the box is enough, because paint() places the glyphs relative to it.
          c.box = c.box.translated(dx, dy);
        } else if constexpr (std::is_same_v<C, TriangleCommand>) {
          for (Point* p : {&c.a, &c.b, &c.c}) *p = {p->x + dx, p->y + dy};
        }
      },
      command);
  return command;
}

DisplayList build_display_list(const LayoutTree& tree, const WidgetStates& states, const Theme& theme, Fonts& fonts,
                               Color clear_color) {
  DisplayList list;
  list.clear_color = clear_color;
  // A tree without a root node adds nothing, and the list then holds just the clear colour.
  Builder(tree, states, theme, fonts, list).run();
  return list;
}

// Returns the picture at the wanted size, from the cache if possible. The reference points into
// images_, so use it before that entry is replaced or erased; paint() draws with it at once.
const Bitmap& Renderer::scaled(const RgbaImage& image, int width, int height) {
  const auto key = image_key(image, width, height);
  auto it = images_.find(key);
  // A key found is not proof enough: the entry must share its pixels with this image and have the
  // wanted size. Otherwise it is scaled anew and replaces the entry under that key.
  if (it == images_.end() || !it->second.source.shares_pixels_with(image) || it->second.bitmap.width != width ||
      it->second.bitmap.height != height) {
    CachedImage entry{image, scale_rgba(image.pixels().data(), static_cast<int>(image.width()),
                                        static_cast<int>(image.height()), width, height)};
    it = images_.insert_or_assign(key, std::move(entry)).first;
  }
  it->second.last_used = frame_;
  return it->second.bitmap;
}

void Renderer::paint(const DisplayList& list, Canvas& canvas, float scale) {
  // Counts paints for the cache: scaled() stamps an entry with this number, and the end of paint()
  // erases those more than 8 behind. A picture last drawn in paint 10 survives paint 18 and goes
  // in paint 19.
  ++frame_;
  canvas.clear(list.clear_color);
  Painter frame(canvas);
  // A layer's commands go to layer_ and are laid over the frame at its pop.
  std::optional<Painter> layer;
  Rectangle layer_bounds;
  float layer_opacity = 1;
  // Commands go through this pointer, which moves to the layer's painter at a layer push and back
  // to the frame's at its pop.
  Painter* painter = &frame;
  const float s = scale;
  const auto px = [s](Rectangle r) { return Rectangle{r.x * s, r.y * s, r.width * s, r.height * s}; };
  const auto px_point = [s](Point p) { return Point{p.x * s, p.y * s}; };
  const auto px_radius = [s](Radius r) {
    return Radius{r.top_left * s, r.top_right * s, r.bottom_right * s, r.bottom_left * s};
  };
  for (const auto& command : list.commands) {
    if (const auto* b = std::get_if<BoxCommand>(&command)) {
      painter->fill_box(px(b->bounds), px_radius(b->radius), b->background, b->border_color, b->border_width * s);
    } else if (const auto* t = std::get_if<TextCommand>(&command)) {
      // Glyphs are rasterised at the scaled size, not drawn small and stretched.
      const ShapedText& shaped = *t->text;
      for (const auto& g : shaped.glyphs) {
        const float line_width = g.line < shaped.lines.size() ? shaped.lines[g.line].width : 0;
        // Each line is aligned by its own width, and scaling comes last, so the fraction left for
        // the glyph is one of real pixels.
        const float x = (t->box.x + align_offset(t->box.width - line_width, t->align_x) + g.x) * s;
        float whole = std::floor(x);
        int step = static_cast<int>(std::lround((x - whole) * Fonts::kSubpixelSteps));
        // Rounding can reach the next pixel: if there were 4 steps, x = 10.9 would give
        // lround(3.6) = 4, which becomes step 0 of pixel 11.
        if (step >= Fonts::kSubpixelSteps) {
          step = 0;
          whole += 1;
        }
        // The baseline is rounded to a whole pixel; only the horizontal placement has sub-pixel
        // steps.
        const int baseline = static_cast<int>(std::lround((t->box.y + g.baseline) * s));
        const GlyphMask& mask = fonts_.mask(g.face, g.glyph, shaped.size * s, step);
        painter->draw_mask(mask, static_cast<int>(whole) + mask.left, baseline + mask.top, t->color);
      }
    } else if (const auto* img = std::get_if<ImageCommand>(&command)) {
      // Whole pixels at any scale: the edges are rounded, not the size, so
      // neighbouring pictures neither overlap nor leave a gap.
      const Rectangle b = img->bounds;
      const int x0 = static_cast<int>(std::lround(b.x * s));
      const int y0 = static_cast<int>(std::lround(b.y * s));
      // At scale 1.5, pictures one unit wide at 1 and 2 cover pixels 2 to 3 and 3 to 5: their
      // widths differ, but they meet exactly.
      const int x1 = static_cast<int>(std::lround((b.x + b.width) * s));
      const int y1 = static_cast<int>(std::lround((b.y + b.height) * s));
      const Bitmap& bitmap = scaled(img->image, x1 - x0, y1 - y0);
      painter->draw_bitmap(bitmap, x0, y0, px_radius(img->radius), img->opacity);
    } else if (const auto* tri = std::get_if<TriangleCommand>(&command)) {
      painter->fill_triangle(px_point(tri->a), px_point(tri->b), px_point(tri->c), tri->color);
    } else if (const auto* clip = std::get_if<PushClipCommand>(&command)) {
      painter->push_clip(px(clip->bounds));
    } else if (std::holds_alternative<PopClipCommand>(command)) {
      painter->pop_clip();
    } else if (const auto* push = std::get_if<PushLayerCommand>(&command)) {
      if (layer) continue;
      // layer_ is kept between frames and reallocated only when the canvas has changed size.
      if (layer_.width() != canvas.width() || layer_.height() != canvas.height()) {
        layer_.resize(canvas.width(), canvas.height());
      }
      layer_bounds = px(push->bounds);
      layer_opacity = push->opacity;
      layer.emplace(layer_);
      layer->push_clip(layer_bounds);
      layer->clear_clip();
      painter = &*layer;
    } else if (std::holds_alternative<PopLayerCommand>(command)) {
      if (!layer) continue;
      frame.draw_layer(layer_, layer_bounds, layer_opacity);
      // The layer's painter ends here, so `painter` must go back to the frame before the next
      // command.
      layer.reset();
      painter = &frame;
    }
  }
  // Forget images not drawn for a while.
  std::erase_if(images_, [&](const auto& entry) { return frame_ - entry.second.last_used > 8; });
}

}  // namespace tessaron::ui

/*
 * Measures and places a tree of nodes for one window size. Limits go down from parent to child and
 * sizes come back up: LayoutEngine::run picks the `lay` overload for the node's kind, which lays
 * out its children through run again. Positions are relative to the parent during that pass, and
 * make_absolute then turns them into window coordinates once. The finished LayoutNodes point at
 * the nodes they came from, and LayoutTree keeps the root next to them. The lookups at the end
 * walk that finished tree by id or key.
 */
#include "ui/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/widget_geometry.h"

namespace tessaron::ui {

namespace {

// Marks an axis without a bound, as inside a scrollable. It must not end up as a size, so the code
// tests with isfinite before it fills or stretches.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

WidgetKey mix(WidgetKey h) {
  // splitmix64 finaliser: child keys of nearby positions land far apart.
  h += 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

// The key under which scroll offsets, focus and presses are remembered from one layout to the
// next. With an id it does not depend on the position, so the widget keeps its state when it
// moves. Without one it comes from parent, index and kind: a sibling inserted before it changes
// the key, and so does another kind of widget in the same place. Two nodes with the same id share
// a key.
WidgetKey child_key(WidgetKey parent, std::size_t index, const Node& child) {
  if (!child.id.empty()) return key_of_id(child.id);
  return mix(parent * 31 + index + 1 + (static_cast<WidgetKey>(child.data.index()) << 40));
}

// The smallest and largest size a node may take. An infinite maximum means that the axis is
// unbounded.
struct Limits {
  Size min;
  Size max{kInfinity, kInfinity};

  // Narrows an axis of fixed length to a single value, so that children are measured against the
  // real size. A fixed 150 within 0 to 100 becomes 100 to 100. The inner max keeps clamp's lower
  // bound from exceeding its upper one, which would be undefined behaviour.
  Limits constrain(Length width, Length height) const {
    Limits l = *this;
    if (width.is_fixed())
      l.min.width = l.max.width = std::clamp(width.pixels(), min.width, std::max(min.width, max.width));
    if (height.is_fixed())
      l.min.height = l.max.height = std::clamp(height.pixels(), min.height, std::max(min.height, max.height));
    return l;
  }

  // Takes the padding off both ends of the range, stopping at zero: a maximum of 20 less 24 of
  // padding gives 0. An infinite maximum stays infinite.
  Limits shrink(const Padding& p) const {
    Limits l = *this;
    l.min.width = std::max(0.0f, min.width - p.horizontal());
    l.min.height = std::max(0.0f, min.height - p.vertical());
    l.max.width = std::max(0.0f, max.width - p.horizontal());
    l.max.height = std::max(0.0f, max.height - p.vertical());
    return l;
  }

  // Drops the minimum, so a child may be smaller than the space its parent has to fill.
  Limits loose() const { return {{}, max}; }

  // Turns one length into pixels. Fill takes the whole of a finite maximum, so 300 when `hi` is
  // 300; without a bound there is nothing to fill, and it falls back to the intrinsic size as
  // Shrink does.
  static float resolve_axis(Length length, float intrinsic, float lo, float hi) {
    switch (length.kind()) {
      case Length::Kind::Fixed: return std::clamp(length.pixels(), lo, std::max(lo, hi));
      case Length::Kind::Fill:
        if (std::isfinite(hi)) return std::max(lo, hi);
        [[fallthrough]];
      case Length::Kind::Shrink: break;
    }
    return std::clamp(intrinsic, lo, std::max(lo, hi));
  }

  Size resolve(Length width, Length height, Size intrinsic) const {
    return {resolve_axis(width, intrinsic.width, min.width, max.width),
            resolve_axis(height, intrinsic.height, min.height, max.height)};
  }
};

// Serves a single call of layout. It holds references to the fonts, settings and offsets, which
// must outlive it.
class LayoutEngine {
 public:
  LayoutEngine(Fonts& fonts, const LayoutSettings& settings, const ScrollOffsets& offsets)
      : fonts_(fonts), settings_(settings), offsets_(offsets) {}

  // Lays out `node` within `limits`; the result's bounds are relative to the
  // parent's top left, children relative to this node.
  LayoutNode run(const Node& node, WidgetKey key, const Limits& limits) {
    LayoutNode out;
    out.node = &node;
    out.key = key;
    // Overload resolution chooses the `lay` for the node's kind, so a kind added to the variant
    // needs an overload of its own here.
    std::visit([&](const auto& data) { lay(node, data, limits, out); }, node.data);
    return out;
  }

 private:
  float text_size(std::optional<float> size) const { return size.value_or(settings_.default_text_size); }

  // Expects the child to exist. Containers, buttons, maps and scrollables ask for index 0 without
  // looking, so they must be built with a child.
  LayoutNode child(const Node& parent, WidgetKey key, std::size_t index, const Limits& limits) {
    const Node& c = *parent.children[index];
    return run(c, child_key(key, index, c), limits);
  }

  void lay(const Node& n, const TextData& t, const Limits& limits, LayoutNode& out) {
    const Limits l = limits.constrain(n.width, n.height);
    const float size = text_size(t.size);
    out.text_size = size;
    // Wraps at the widest the node may become. The line height is a multiple of the text size: 16
    // with a factor of 1.5 gives lines of 24. The shaped text stays in the node, and its bounds
    // serve as the intrinsic size.
    out.text = fonts_.shape(t.content, size, size * t.line_height, l.max.width);
    out.bounds = {0, 0, 0, 0};
    const Size s = l.resolve(n.width, n.height, out.text->bounds);
    out.bounds.width = s.width;
    out.bounds.height = s.height;
  }

  // Has no size of its own: a shrinking axis takes the minimum, usually nothing, and a filling one
  // the room it is given.
  void lay(const Node& n, const SpaceData&, const Limits& limits, LayoutNode& out) {
    const Size s = limits.constrain(n.width, n.height).resolve(n.width, n.height, {});
    out.bounds = {0, 0, s.width, s.height};
  }

  void lay(const Node& n, const ImageData& img, const Limits& limits, LayoutNode& out) {
    const Limits l = limits.constrain(n.width, n.height);
    const float iw = static_cast<float>(img.image.width());
    const float ih = static_cast<float>(img.image.height());
    Size s = l.resolve(n.width, n.height, {iw, ih});
    // An image without width or height keeps the resolved size, as the ratios below would divide
    // by zero.
    if (iw > 0 && ih > 0) {
      if (n.width.is_shrink() && n.height.is_shrink()) {
        // Shrinks to fit but does not enlarge, as the scale stops at 1. An image of 400 by 200
        // within 100 by 100 gets min(1, 0.25, 0.5) = 0.25 and becomes 100 by 50.
        const float scale = std::min({1.0f, l.max.width / iw, l.max.height / ih});
        // Clamped both ways: the scale's rounding must not take the image past its limits.
        s = {std::clamp(iw * scale, l.min.width, std::max(l.min.width, l.max.width)),
             std::clamp(ih * scale, l.min.height, std::max(l.min.height, l.max.height))};
      } else if (n.width.is_shrink()) {
        // The height is settled, so the width follows from the image's proportions: 400 by 200 at
        // a height of 50 gives a width of 100. When neither axis shrinks, the size is used as
        // resolved, whatever the proportions.
        s.width = std::clamp(s.height * iw / ih, l.min.width, std::max(l.min.width, l.max.width));
      } else if (n.height.is_shrink()) {
        s.height = std::clamp(s.width * ih / iw, l.min.height, std::max(l.min.height, l.max.height));
      }
    }
    out.bounds = {0, 0, s.width, s.height};
  }

  // Containers and buttons: one child inside padding.
  void lay_box(const Node& n, const Padding& padding, Alignment ax, Alignment ay, const Limits& limits,
               LayoutNode& out) {
    const Limits l = limits.constrain(n.width, n.height);
    // The child is measured first, free of the box's minimum, because a shrinking box takes its
    // size from the child plus padding.
    LayoutNode c = child(n, out.key, 0, l.shrink(padding).loose());
    const Size s =
        l.resolve(n.width, n.height, {c.bounds.width + padding.horizontal(), c.bounds.height + padding.vertical()});
    // What padding and child leave over, which the alignment then divides. A box that shrinks
    // round its child has none unless its minimum makes it larger.
    const float free_x = s.width - padding.horizontal() - c.bounds.width;
    const float free_y = s.height - padding.vertical() - c.bounds.height;
    c.bounds.x = padding.left + align_offset(free_x, ax);
    c.bounds.y = padding.top + align_offset(free_y, ay);
    out.bounds = {0, 0, s.width, s.height};
    out.children.push_back(std::move(c));
  }

  void lay(const Node& n, const ContainerData& c, const Limits& limits, LayoutNode& out) {
    lay_box(n, c.padding, c.align_x, c.align_y, limits, out);
  }

  void lay(const Node& n, const ButtonData& b, const Limits& limits, LayoutNode& out) {
    lay_box(n, b.padding, Alignment::Start, Alignment::Start, limits, out);
  }

  // Stacks the children in one box. Without an arrangement they are measured once to find the
  // largest width and height, then laid out again at exactly that size: children of 80 by 20 and
  // 50 by 60 both become 80 by 60.
  void lay(const Node& n, const LayersData& d, const Limits& limits, LayoutNode& out) {
    const Limits l = limits.constrain(n.width, n.height);
    Size intrinsic;
    // Arranged children follow the box, so they lend it no size of their own.
    if (!d.arrange) {
      for (std::size_t i = 0; i < n.children.size(); ++i) {
        // Used for its size alone; the node that is kept comes from the second loop.
        const LayoutNode c = child(n, out.key, i, l.loose());
        intrinsic = {std::max(intrinsic.width, c.bounds.width), std::max(intrinsic.height, c.bounds.height)};
      }
    }
    const Size s = l.resolve(n.width, n.height, intrinsic);
    out.bounds = {0, 0, s.width, s.height};
    for (std::size_t i = 0; i < n.children.size(); ++i) {
      // Placed again in window coordinates once the box's own place is known (make_absolute).
      const Rectangle r = d.arrange ? d.arrange(out.bounds, i, n.children.size()) : out.bounds;
      // An arrangement may return a negative width or height in a small box; a child is not given
      // less than zero.
      const Size size{std::max(r.width, 0.0f), std::max(r.height, 0.0f)};
      // Equal minimum and maximum leave the child no choice of size.
      LayoutNode c = child(n, out.key, i, Limits{size, size});
      c.bounds.x = r.x;
      c.bounds.y = r.y;
      out.children.push_back(std::move(c));
    }
  }

  // Adds nothing to the layout: the limits pass through unchanged and the child's size becomes
  // this node's. The node's own width and height are not consulted.
  void lay(const Node& n, const MapData&, const Limits& limits, LayoutNode& out) {
    LayoutNode c = child(n, out.key, 0, limits);
    out.bounds = {0, 0, c.bounds.width, c.bounds.height};
    c.bounds.x = c.bounds.y = 0;
    out.children.push_back(std::move(c));
  }

  // Lays out a row or column. The helpers below translate between main and cross axis, so the rest
  // is written once for both directions. Children are laid out in three passes, because the later
  // kinds need the sizes of the earlier ones, but each is stored at its own index and so keeps its
  // place.
  void lay(const Node& n, const FlexData& f, const Limits& limits, LayoutNode& out) {
    const bool vertical = f.axis == Axis::Vertical;
    const auto main_of = [&](Size s) { return vertical ? s.height : s.width; };
    const auto cross_of = [&](Size s) { return vertical ? s.width : s.height; };
    const auto make_size = [&](float main, float cross) { return vertical ? Size{cross, main} : Size{main, cross}; };
    const auto main_length = [&](const Node& c) { return vertical ? c.height : c.width; };
    const auto cross_length = [&](const Node& c) { return vertical ? c.width : c.height; };

    const Limits l = limits.constrain(n.width, n.height);
    const Limits content = l.shrink(f.padding);
    const float max_main = main_of(content.max);
    const float max_cross = cross_of(content.max);
    const Length own_cross = cross_length(n);
    // The cross size comes from the children when the node shrinks, and also when there is no
    // bound to fill.
    const bool cross_shrinks = own_cross.is_shrink() || !std::isfinite(max_cross);
    const bool main_bounded = std::isfinite(max_main);

    const std::size_t count = n.children.size();
    const float spacing_total = count > 1 ? f.spacing * static_cast<float>(count - 1) : 0;
    const float available = max_main - spacing_total;

    std::vector<LayoutNode> kids(count);
    float used = 0;
    float cross = cross_shrinks ? 0 : max_cross;
    float total_factor = 0;

    const auto limits_for = [&](float main_min, float main_max, float cross_min, float cross_max) {
      Limits cl;
      cl.min = make_size(main_min, cross_min);
      cl.max = make_size(main_max, cross_max);
      return cl;
    };
    // Until some child has given a cross size, the full cross limit is used, as when all the
    // children stretch.
    const auto stretch_cross = [&]() { return cross > 0 ? cross : max_cross; };
    // On an unbounded main axis nothing can be shared out, so filling children count as 0 here and
    // are laid out at their own size with the rest.
    const auto fill_factor = [&](const Node& c) { return main_bounded ? main_length(c).fill_factor() : 0.0f; };
    // Adds a finished child to the length used and, where the cross size comes from the children,
    // widens it to fit. It must run once for each child.
    const auto note = [&](const LayoutNode& k) {
      used += main_of(k.bounds.size());
      if (cross_shrinks) cross = std::max(cross, cross_of(k.bounds.size()));
    };

    // Children of fixed or shrinking length first, in the room that is left...
    for (std::size_t i = 0; i < count; ++i) {
      const Node& c = *n.children[i];
      const float factor = fill_factor(c);
      if (factor > 0) {
        total_factor += factor;
        continue;
      }
      // Has to wait for the second pass, when the cross size of the other children is known.
      if (cross_shrinks && cross_length(c).is_fill()) continue;
      // A child may use what the earlier ones left, so in a tight space the later ones get less,
      // down to zero.
      kids[i] = child(n, out.key, i, limits_for(0, std::max(0.0f, available - used), 0, max_cross));
      note(kids[i]);
    }
    // ...then those that stretch across to the widest of them...
    for (std::size_t i = 0; i < count; ++i) {
      const Node& c = *n.children[i];
      if (fill_factor(c) > 0 || !(cross_shrinks && cross_length(c).is_fill())) continue;
      const float across = stretch_cross();
      kids[i] = child(n, out.key, i,
                      limits_for(0, std::max(0.0f, available - used), std::isfinite(across) ? across : 0, across));
      note(kids[i]);
    }
    // ...and the fills share what remains by portion.
    const float remaining = std::max(0.0f, available - used);
    // The remaining room was fixed before this loop, so `used` growing inside it does not alter
    // the shares. With a content length of 330, three children, spacing 10 and one child of 100,
    // there remain 330 - 20 - 100 = 210; portions 1 and 2 get 70 and 140.
    for (std::size_t i = 0; i < count; ++i) {
      const Node& c = *n.children[i];
      const float factor = fill_factor(c);
      if (factor <= 0) continue;
      // Cannot divide by zero: a child that gets here added its own positive factor to the total
      // in the first pass.
      const float share = remaining * factor / total_factor;
      float cross_min = 0;
      float cross_max = max_cross;
      if (cross_shrinks && cross_length(c).is_fill()) {
        cross_max = stretch_cross();
        // An infinite minimum would force the child to an infinite size, so an unbounded axis asks
        // for nothing.
        cross_min = std::isfinite(cross_max) ? cross_max : 0;
      }
      kids[i] = child(n, out.key, i, limits_for(share, share, cross_min, cross_max));
      note(kids[i]);
    }

    // With a filling child on a bounded axis the shares are part of `used`, so even a shrinking
    // row or column takes up the whole main length.
    const Size intrinsic = make_size(used + spacing_total + (vertical ? f.padding.vertical() : f.padding.horizontal()),
                                     cross + (vertical ? f.padding.horizontal() : f.padding.vertical()));
    const Size s = l.resolve(n.width, n.height, intrinsic);
    // Taken from the resolved size and not from the children, so they are aligned within a box
    // that its limits made larger.
    const float content_cross = cross_of(s) - (vertical ? f.padding.horizontal() : f.padding.vertical());

    float main_pos = vertical ? f.padding.top : f.padding.left;
    const float cross_start = vertical ? f.padding.left : f.padding.top;
    // Children are packed from the start of the main axis; room left over stays at the end.
    for (auto& k : kids) {
      const float cross_pos = cross_start + align_offset(content_cross - cross_of(k.bounds.size()), f.cross_align);
      if (vertical) {
        k.bounds.x = cross_pos;
        k.bounds.y = main_pos;
      } else {
        k.bounds.x = main_pos;
        k.bounds.y = cross_pos;
      }
      main_pos += main_of(k.bounds.size()) + f.spacing;
    }
    out.bounds = {0, 0, s.width, s.height};
    out.children = std::move(kids);
  }

  // Lays the child out without a bound along the scroll direction, then shifts it by the
  // remembered offset.
  void lay(const Node& n, const ScrollableData& sd, const Limits& limits, LayoutNode& out) {
    const bool vertical = sd.direction == Axis::Vertical;
    const Limits l = limits.constrain(n.width, n.height);
    Limits content;
    content.max = vertical ? Size{l.max.width, kInfinity} : Size{kInfinity, l.max.height};
    LayoutNode c = child(n, out.key, 0, content);
    // A shrinking scrollable is as long as its content until the limit stops it, and from there on
    // it scrolls.
    const Size s = l.resolve(n.width, n.height, c.bounds.size());
    const float viewport = vertical ? s.height : s.width;
    out.content_length = vertical ? c.bounds.height : c.bounds.width;
    // Content of 500 in a viewport of 200 can scroll by 300; content that fits cannot scroll.
    out.max_offset = std::max(0.0f, out.content_length - viewport);
    const auto remembered = offsets_.find(out.key);
    // A scrollable not seen before starts at 0. The clamp matters when the content got shorter: a
    // remembered 350 becomes 300 where max_offset is 300. WidgetInput::sync stores the clamped
    // value again.
    out.offset = std::clamp(remembered == offsets_.end() ? 0.0f : remembered->second, 0.0f, out.max_offset);
    c.bounds.x = vertical ? 0 : -out.offset;
    c.bounds.y = vertical ? -out.offset : 0;
    out.bounds = {0, 0, s.width, s.height};
    out.children.push_back(std::move(c));
  }

  // Twice as wide as high by default: a size of 20 gives 40 by 20.
  void lay(const Node& n, const ToggleData& t, const Limits& limits, LayoutNode& out) {
    const Size s = limits.constrain(n.width, n.height).resolve(n.width, n.height, {t.size * 2, t.size});
    out.bounds = {0, 0, s.width, s.height};
  }

  void lay(const Node& n, const SliderData& sd, const Limits& limits, LayoutNode& out) {
    // A shrinking height becomes the track's height as a set length. The 128 below is the width
    // where the slider shrinks or has no bound to fill.
    const Length height = n.height.is_shrink() ? Length(sd.track_height) : n.height;
    const Size s = limits.constrain(n.width, height).resolve(n.width, height, {128, sd.track_height});
    out.bounds = {0, 0, s.width, s.height};
  }

  void lay(const Node& n, const PickListData& p, const Limits& limits, LayoutNode& out) {
    const float size = text_size(p.text_size);
    out.text_size = size;
    // Measures the placeholder and all the options on one line each, not just the selected one, so
    // the box keeps its width when the selection changes.
    float widest = fonts_.shape(p.placeholder, size, size * 1.3f, kInfinity)->bounds.width;
    for (const auto& option : p.options) {
      widest = std::max(widest, fonts_.shape(option, size, size * 1.3f, kInfinity)->bounds.width);
    }
    const Size intrinsic{widest + pick_list_arrow_width(size) + p.padding.horizontal(),
                         size * 1.3f + p.padding.vertical()};
    const Size s = limits.constrain(n.width, n.height).resolve(n.width, n.height, intrinsic);
    out.bounds = {0, 0, s.width, s.height};
  }

  void lay(const Node& n, const TextInputData& t, const Limits& limits, LayoutNode& out) {
    const float size = text_size(t.text_size);
    out.text_size = size;
    // The value plays no part, so the field does not grow while the user types; longer text
    // scrolls inside it.
    const Size intrinsic{200, size * 1.3f + t.padding.vertical()};
    const Size s = limits.constrain(n.width, n.height).resolve(n.width, n.height, intrinsic);
    out.bounds = {0, 0, s.width, s.height};
  }

  Fonts& fonts_;
  const LayoutSettings& settings_;
  const ScrollOffsets& offsets_;
};

// Works from the parent down: a node's position must be final before its children add it to
// theirs. Run twice on the same tree, it would shift the children again.
void make_absolute(LayoutNode& n, float x, float y) {
  n.bounds.x += x;
  n.bounds.y += y;
  // An arrangement may round in window coordinates, so it is asked again there.
  if (const auto* layers = n.node->as<LayersData>(); layers && layers->arrange) {
    for (std::size_t i = 0; i < n.children.size(); ++i) {
      // Just the position is taken; the size stays as laid out in the first pass. The box's own
      // position is subtracted because the recursion below adds it back.
      const Rectangle r = layers->arrange(n.bounds, i, n.children.size());
      n.children[i].bounds.x = r.x - n.bounds.x;
      n.children[i].bounds.y = r.y - n.bounds.y;
    }
  }
  for (auto& c : n.children) make_absolute(c, n.bounds.x, n.bounds.y);
}

// Tells whether children are cut off at the node's edge. Scrollables do so in every case,
// containers and rows or columns when asked to.
bool clips_children(const Node& n) {
  if (n.as<ScrollableData>()) return true;
  if (const auto* c = n.as<ContainerData>()) return c->clip;
  if (const auto* f = n.as<FlexData>()) return f->clip;
  return false;
}

// Searches depth first, so the first node with the id wins. `clip` is the part of the window left
// by the clipping ancestors, and `visible` is set just for the node found, to nothing when no part
// of it shows.
const LayoutNode* find_id_in(const LayoutNode& n, std::string_view id, const Rectangle& clip,
                             std::optional<Rectangle>& visible) {
  if (n.node->id == id) {
    visible = n.bounds.intersection(clip);
    return &n;
  }
  Rectangle inner = clip;
  if (clips_children(*n.node)) {
    const auto common = n.bounds.intersection(clip);
    // Nothing inside can be seen, but the id may still be laid out there.
    inner = common.value_or(Rectangle{n.bounds.x, n.bounds.y, 0, 0});
  }
  for (const auto& c : n.children) {
    if (const auto* found = find_id_in(c, id, inner, visible)) return found;
  }
  return nullptr;
}

// Walks the tree depth first, so a lookup costs time in proportion to the number of nodes and
// duplicate keys give the first.
const LayoutNode* find_key(const LayoutNode& n, WidgetKey key) {
  if (n.key == key) return &n;
  for (const auto& c : n.children) {
    if (const auto* found = find_key(c, key)) return found;
  }
  return nullptr;
}

}  // namespace

WidgetKey key_of_id(std::string_view widget_id) {
  // FNV-1a, then mixed so ids and tree positions do not meet.
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : widget_id) {
    // Without the cast, a byte above 127 could be sign-extended and change the upper bits of the
    // hash on platforms where char is signed.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return mix(h ^ 0x5157);
}

// A null root gives a tree whose root has no node, which the lookups below test for before they
// search.
LayoutTree layout(const NodePtr& root, Size window, Fonts& fonts, const LayoutSettings& settings,
                  const ScrollOffsets& offsets) {
  LayoutTree tree;
  tree.window = window;
  tree.tree = root;
  if (!root) return tree;
  LayoutEngine engine(fonts, settings, offsets);
  Limits limits;
  // Sets no minimum, so a root that shrinks may be smaller than the window.
  limits.max = window;
  const WidgetKey root_key = root->id.empty() ? mix(1) : key_of_id(root->id);
  tree.root = engine.run(*root, root_key, limits);
  make_absolute(tree.root, 0, 0);
  return tree;
}

// Returns nothing both for an id that is absent and for a widget wholly out of view; widget_bounds
// tells the two apart.
std::optional<Rectangle> LayoutTree::visible_bounds(std::string_view widget_id) const {
  if (!root.node || widget_id.empty()) return std::nullopt;
  std::optional<Rectangle> visible;
  find_id_in(root, widget_id, Rectangle{0, 0, window.width, window.height}, visible);
  return visible;
}

// Returns nothing just when the id is absent or empty. A widget scrolled out of view comes back
// with its whole rectangle and an empty visible part.
std::optional<WidgetBounds> LayoutTree::widget_bounds(std::string_view widget_id) const {
  if (!root.node || widget_id.empty()) return std::nullopt;
  std::optional<Rectangle> visible;
  const LayoutNode* found = find_id_in(root, widget_id, Rectangle{0, 0, window.width, window.height}, visible);
  if (!found) return std::nullopt;
  return WidgetBounds{found->bounds, visible};
}

// The pointer leads into this tree and is valid no longer than the tree's nodes.
const LayoutNode* LayoutTree::find_id(std::string_view widget_id) const {
  if (!root.node || widget_id.empty()) return nullptr;
  std::optional<Rectangle> visible;
  return find_id_in(root, widget_id, Rectangle{0, 0, window.width, window.height}, visible);
}

const LayoutNode* LayoutTree::find(WidgetKey key) const {
  if (!root.node) return nullptr;
  return find_key(root, key);
}

}  // namespace tessaron::ui

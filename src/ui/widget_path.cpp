/*
 * Builds root-to-widget paths from a pointer position or a key, then reads them to find which
 * widget reacts and to carry its message outwards to the program. A miss is an empty path, which
 * the readers accept and answer with npos, nullopt or the unchanged message. Paths hold plain
 * pointers into the layout tree, so they must not outlive it.
 */
#include "ui/widget_path.h"

#include <string>

namespace tessaron::ui {
namespace {

// Depth first, the last child first, since it lies on top.
void hit(const LayoutNode& n, Point p, WidgetPath& path) {
  if (!n.bounds.contains(p)) return;
  path.push_back(&n);
  for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) {
    const std::size_t before = path.size();
    hit(*it, p, path);
    // A longer path means this child contains the point, so the siblings beneath it are not
    // searched.
    if (path.size() != before) return;
  }
}

bool find_path(const LayoutNode& n, WidgetKey key, WidgetPath& path) {
  path.push_back(&n);
  if (n.key == key) return true;
  for (const auto& c : n.children) {
    if (find_path(c, key, path)) return true;
  }
  // Undoes the push above, so a failed branch leaves the path as it found it.
  path.pop_back();
  return false;
}

// A widget without its handler doesn't count, so target_index goes on to the nodes around it.
bool interactive(const Node& n) {
  if (const auto* b = n.as<ButtonData>()) return b->on_press.has_value();
  if (const auto* t = n.as<ToggleData>()) return static_cast<bool>(t->on_toggle);
  if (const auto* s = n.as<SliderData>()) return static_cast<bool>(s->on_change);
  if (const auto* p = n.as<PickListData>()) return static_cast<bool>(p->on_select);
  if (const auto* t = n.as<TextInputData>()) return static_cast<bool>(t->on_input);
  return false;
}

}  // namespace

WidgetPath hit_path(const LayoutTree& tree, std::optional<Point> p) {
  WidgetPath path;
  if (p && tree.root.node) hit(tree.root, *p, path);
  return path;
}

WidgetPath path_to(const LayoutTree& tree, WidgetKey key) {
  WidgetPath path;
  if (key != 0 && tree.root.node) find_path(tree.root, key, path);
  return path;
}

AnyMessage lift(const WidgetPath& path, AnyMessage m) {
  // Innermost map first: each one produces the message type that the next one out takes.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (const auto* map = (*it)->node->as<MapData>()) m = map->map(std::move(m));
  }
  return m;
}

std::size_t target_index(const WidgetPath& path) {
  for (std::size_t i = path.size(); i-- > 0;) {
    if (interactive(*path[i]->node)) return i;
  }
  return std::string::npos;
}

WidgetPath prefix(const WidgetPath& path, std::size_t end_inclusive) {
  return WidgetPath(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(end_inclusive + 1));
}

const SliderStyle& slider_style(const SliderData& d, const Theme& theme) { return d.style ? *d.style : theme.slider; }

bool scrolls_vertically(const LayoutNode& n) { return n.node->as<ScrollableData>()->direction == Axis::Vertical; }

std::optional<AnyMessage> click_on(const WidgetPath& path, WidgetKey pressed,
                                   std::optional<AnyMessage> ButtonData::*message) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i]->key != pressed) continue;
    const auto* b = path[i]->node->as<ButtonData>();
    if (!b || !(b->*message)) return std::nullopt;
    // The path is cut at the button, so maps deeper under the pointer don't touch its message.
    return lift(prefix(path, i), *(b->*message));
  }
  return std::nullopt;
}

}  // namespace tessaron::ui

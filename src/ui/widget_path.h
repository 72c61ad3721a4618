#pragma once
// Paths from a window's root to a widget, for input: what lies under the
// pointer, where a widget sits, and how its messages reach the program.

#include <cstddef>
#include <optional>
#include <vector>

#include "ui/layout.h"
#include "ui/node.h"
#include "ui/style.h"

namespace tessaron::ui {

// Nodes from the root down to a widget.
using WidgetPath = std::vector<const LayoutNode*>;

// The nodes under p from the root down; later siblings lie on top. A node is
// only searched where its parent is, so scrolled-away content is never hit.
WidgetPath hit_path(const LayoutTree& tree, std::optional<Point> p);

// The nodes down to the widget with `key`; empty when it is not in the tree.
WidgetPath path_to(const LayoutTree& tree, WidgetKey key);

// Turns a widget's message into the program's by every map above the widget.
AnyMessage lift(const WidgetPath& path, AnyMessage m);

// Index into the path of the innermost interactive node, or npos.
std::size_t target_index(const WidgetPath& path);

// The path's first nodes, up to and including `end_inclusive`.
WidgetPath prefix(const WidgetPath& path, std::size_t end_inclusive);

// A release over the button `pressed` went down on clicks it: the button's
// `message` (on_press, on_right_press), lifted, when the path under the
// pointer still passes through it and it has one.
std::optional<AnyMessage> click_on(const WidgetPath& path, WidgetKey pressed,
                                   std::optional<AnyMessage> ButtonData::*message);

const SliderStyle& slider_style(const SliderData& d, const Theme& theme);

// Whether a scrollable node scrolls up and down (else sideways).
bool scrolls_vertically(const LayoutNode& n);

}  // namespace tessaron::ui

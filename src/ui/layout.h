#pragma once
// Layout: a rectangle for every node of an element tree, in window coordinates.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/geometry.h"
#include "ui/node.h"
#include "ui/text.h"

namespace tessaron::ui {

// Identifies a widget across views: its widget id when it has one, else its
// position in the tree. Remembered widget state (scroll offsets, focus) is
// keyed by it.
using WidgetKey = std::uint64_t;

WidgetKey key_of_id(std::string_view widget_id);

struct LayoutNode {
  const Node* node = nullptr;
  WidgetKey key = 0;
  Rectangle bounds;  // window coordinates, scroll offsets applied
  std::vector<LayoutNode> children;

  // Text: the shaped lines, at bounds' top left (alignment applied by the renderer).
  std::shared_ptr<const ShapedText> text;
  float text_size = 0;  // text, pick list and text input: the resolved size

  // Scrollable: the content's size along the scrolling axis and how far it is scrolled.
  float content_length = 0;
  float offset = 0;
  float max_offset = 0;
};

// Remembered scroll offsets by scrollable.
using ScrollOffsets = std::unordered_map<WidgetKey, float>;

struct LayoutTree {
  LayoutNode root;
  Size window;
  NodePtr tree;  // keeps the nodes the layout points into alive

  // The node's rectangle clipped by every scrollable viewport and clipping
  // container around it and by the window; nothing when no node with this id
  // is laid out or none of it is visible. The first node with the id counts.
  std::optional<Rectangle> visible_bounds(std::string_view widget_id) const;
  // The same node's whole rectangle with its visible part; nothing when no
  // node with this id is laid out.
  std::optional<WidgetBounds> widget_bounds(std::string_view widget_id) const;

  // The first node with this widget id, whether visible or not.
  const LayoutNode* find_id(std::string_view widget_id) const;
  const LayoutNode* find(WidgetKey key) const;
};

struct LayoutSettings {
  float default_text_size = 16;
};

LayoutTree layout(const NodePtr& root, Size window, Fonts& fonts, const LayoutSettings& settings,
                  const ScrollOffsets& offsets);

}  // namespace tessaron::ui

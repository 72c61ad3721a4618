#pragma once
// Reading element trees as data: finding nodes by id, kind or text, and the
// message a button sends.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shelf/messages.h"
#include "ui/node.h"
#include "ui/timed_message.h"

namespace tessaron::shelf::testing {

inline void visit(const ui::NodePtr& node, const std::function<void(const ui::Node&)>& f) {
  f(*node);
  for (const auto& child : node->children) visit(child, f);
}

inline const ui::Node* find_id(const ui::NodePtr& root, const std::string& id) {
  const ui::Node* found = nullptr;
  visit(root, [&](const ui::Node& n) {
    if (!found && n.id == id) found = &n;
  });
  return found;
}

inline std::vector<const ui::Node*> texts(const ui::NodePtr& root) {
  std::vector<const ui::Node*> out;
  visit(root, [&](const ui::Node& n) {
    if (n.as<ui::TextData>()) out.push_back(&n);
  });
  return out;
}

inline const ui::Node* find_text(const ui::NodePtr& root, const std::string& content) {
  for (const auto* n : texts(root)) {
    if (n->as<ui::TextData>()->content == content) return n;
  }
  return nullptr;
}

inline std::vector<std::string> ids(const ui::NodePtr& root) {
  std::vector<std::string> out;
  visit(root, [&](const ui::Node& n) {
    if (!n.id.empty()) out.push_back(n.id);
  });
  return out;
}

// When the tests' clicks are handed to update.
inline constexpr ui::Instant kPressedAt = ui::Instant{} + std::chrono::hours(5);

// The messages of every button, in tree order, as update gets them when
// clicked at `at` (a message that takes the time takes that).
inline std::vector<ShelfMessage> presses(const ui::NodePtr& root, ui::Instant at = kPressedAt) {
  std::vector<ShelfMessage> out;
  visit(root, [&](const ui::Node& n) {
    if (const auto* b = n.as<ui::ButtonData>(); b && b->on_press)
      out.push_back(std::any_cast<ShelfMessage>(ui::made_at(*b->on_press, at)));
  });
  return out;
}

// Containers whose background is exactly `color`.
inline std::vector<const ui::Node*> filled_with(const ui::NodePtr& root, ui::Color color) {
  std::vector<const ui::Node*> out;
  visit(root, [&](const ui::Node& n) {
    if (const auto* c = n.as<ui::ContainerData>(); c && c->style.background == color) out.push_back(&n);
  });
  return out;
}

}  // namespace tessaron::shelf::testing

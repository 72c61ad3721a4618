#pragma once
// Popup menus at the pointer: the program's context menus. A program opens
// one with the task ui::popup_menu (ui/task.h); the host shows the system's
// own menu, and the runtime turns the choice into the program's message.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron::ui {

// One line of a popup menu.
struct MenuItem {
  std::string label;
  bool enabled = true;     // a disabled item is shown greyed and cannot be chosen
  bool separator = false;  // a dividing line; its label is not shown

  friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

// Whether item `index` is one a person can choose: there, enabled and no separator.
bool choosable(const std::vector<MenuItem>& items, std::size_t index);

// The label as Windows menus show it: they take "&" to underline the next
// letter, so each is doubled to show as itself ("Take out A&B.exe").
std::string literal_menu_label(std::string_view label);

}  // namespace tessaron::ui

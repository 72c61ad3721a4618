/*
 * Tells whether a menu item can be chosen, an index past the end counting as no, and doubles each
 * ampersand in a label.
 */
#include "ui/menu.h"

namespace tessaron::ui {

bool choosable(const std::vector<MenuItem>& items, std::size_t index) {
  return index < items.size() && items[index].enabled && !items[index].separator;
}

std::string literal_menu_label(std::string_view label) {
  std::string out;
  out.reserve(label.size());
  for (const char c : label) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

}  // namespace tessaron::ui

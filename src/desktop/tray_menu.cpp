/*
 * Builds the tray menu and maps a chosen item id back to its command; both sides share the id
 * constants, so a new entry also needs a case in tray_command, or choosing it yields no command.
 */
#include "desktop/tray_menu.h"

namespace tessaron {

std::vector<TrayMenuItem> tray_menu_items(bool shelf_shown) {
  return {
      {kToggleShelfItem, u"Toggle Shelf", false, shelf_shown},
      {0, u"", true, false},
      {kOpenConfigItem, u"Open Config", false, false},
      {0, u"", true, false},
      {kQuitItem, u"Quit Tessaron", false, false},
  };
}

std::optional<TrayCommand> tray_command(std::uint32_t id) {
  switch (id) {
    case kToggleShelfItem: return TrayCommand::ToggleShelf;
    case kOpenConfigItem: return TrayCommand::OpenConfig;
    case kQuitItem: return TrayCommand::Quit;
    default: return std::nullopt;
  }
}

bool opens_tray_menu(std::uint32_t mouse_message) { return mouse_message == kRightButtonUp; }

}  // namespace tessaron

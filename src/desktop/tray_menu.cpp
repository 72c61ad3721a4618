#include "desktop/tray_menu.h"

namespace tessaron {

std::vector<TrayMenuItem> TrayMenuState::items() const {
  return {
      {kToggleShelfItem, u"Toggle Shelf", false, shown_}, {0, u"", true, false},
      {kOpenConfigItem, u"Open Config", false, false},    {0, u"", true, false},
      {kQuitItem, u"Quit Tessaron", false, false},
  };
}

std::optional<TrayCommand> TrayMenuState::choose(std::uint32_t id) {
  switch (id) {
    case kToggleShelfItem: shown_ = !shown_; return TrayCommand::ToggleShelf;
    case kOpenConfigItem: return TrayCommand::OpenConfig;
    case kQuitItem: return TrayCommand::Quit;
    default: return std::nullopt;
  }
}

}  // namespace tessaron

#include "ui/win32/win32_popup_menu.h"

#include "core/win32/handles.h"
#include "ui/win32/win32_text.h"

namespace tessaron::ui {

std::optional<std::size_t> track_popup_menu(HWND owner, const std::vector<MenuItem>& items) {
  const win32::UniqueMenu menu(CreatePopupMenu());
  if (!menu) return std::nullopt;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    if (item.separator) {
      AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // Command ids count from 1: TrackPopupMenu answers 0 when nothing was chosen.
    const UINT flags = MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED);
    AppendMenuW(menu.get(), flags, static_cast<UINT_PTR>(i + 1), widen(literal_menu_label(item.label)).c_str());
  }
  // The menu closes at a click elsewhere only while its owner is the foreground window.
  SetForegroundWindow(owner);
  POINT cursor{};
  GetCursorPos(&cursor);
  const BOOL command =
      TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, cursor.x, cursor.y, 0, owner, nullptr);
  // A message after the menu lets the next one open at once (the tray's menu does the same).
  PostMessageW(owner, WM_NULL, 0, 0);
  if (command <= 0 || static_cast<std::size_t>(command) > items.size()) return std::nullopt;
  return static_cast<std::size_t>(command - 1);
}

}  // namespace tessaron::ui

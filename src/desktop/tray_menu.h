#pragma once
// The tray icon's menu, the commands it sends to the worker, which of the
// icon's notifications open it, and the balloons the worker asks it to show.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaron {

// The values are what travels on the channel. EndSession is on no menu: the
// tray sends it when the session ends (log-off, shutdown).
enum class TrayCommand : std::uint8_t { ToggleShelf = 0, OpenConfig = 1, Quit = 2, EndSession = 3 };

inline constexpr std::uint32_t kToggleShelfItem = 1001;
inline constexpr std::uint32_t kOpenConfigItem = 1002;
inline constexpr std::uint32_t kQuitItem = 1003;

struct TrayMenuItem {
  std::uint32_t id = 0;  // 0 for a separator
  std::u16string_view text;
  bool separator = false;
  bool checked = false;

  friend bool operator==(const TrayMenuItem&, const TrayMenuItem&) = default;
};

// The five entries, top to bottom. "Toggle Shelf" carries its check mark
// while the shelf is in view, however it got there (the menu, the hotkey,
// another start).
std::vector<TrayMenuItem> tray_menu_items(bool shelf_shown);

// The command for a chosen item id; nothing for other ids.
std::optional<TrayCommand> tray_command(std::uint32_t id);

// A note beside the icon, from the worker (a write of groups.json that kept
// the person's copy or failed). The tray shortens what does not fit.
struct TrayBalloon {
  std::string title;
  std::string text;

  friend bool operator==(const TrayBalloon&, const TrayBalloon&) = default;
};

// The worker's answer to EndSession: the groups are saved, or the save failed
// (which the worker has logged). The tray waits for it before the session ends.
struct SessionSaved {
  bool ok = true;

  friend bool operator==(const SessionSaved&, const SessionSaved&) = default;
};

// The system's WM_RBUTTONUP, which the icon reports in the classic
// notification scheme when the right button comes up over it.
inline constexpr std::uint32_t kRightButtonUp = 0x0205;

// Whether the mouse message the icon reports opens the menu: once per right
// click, when the button comes up, as the shell's own menus open.
bool opens_tray_menu(std::uint32_t mouse_message);

}  // namespace tessaron

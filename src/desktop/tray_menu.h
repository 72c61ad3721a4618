#pragma once
// The tray icon's menu and the commands it sends to the worker.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tessaron {

// The values are what travels on the channel.
enum class TrayCommand : std::uint8_t { ToggleShelf = 0, OpenConfig = 1, Quit = 2 };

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

// What the tray thread remembers between menus: whether "Toggle Shelf" carries a
// check mark. It flips each time the item is chosen and follows nothing else.
class TrayMenuState {
 public:
  // The five entries, top to bottom.
  std::vector<TrayMenuItem> items() const;
  // The command for a chosen item id, flipping the mark for "Toggle Shelf"; nothing for other ids.
  std::optional<TrayCommand> choose(std::uint32_t id);
  bool shown() const { return shown_; }

 private:
  bool shown_ = true;
};

}  // namespace tessaron

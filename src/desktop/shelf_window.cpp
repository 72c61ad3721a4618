/*
 * Picks the shelf by owning process first and title second, so another program's window with
 * "Tessaron" in its title is not taken for it.
 */
#include "desktop/shelf_window.h"

#include <string>

#include "platform/desktop_text.h"

namespace tessaron {
namespace {

constexpr std::size_t kShelfTitleCapacity = 256;

}  // namespace

std::optional<WindowHandle> find_shelf_window(WindowSystem& windows) {
  const ProcessId self = windows.current_process_id();
  for (const WindowHandle window : windows.top_level_windows()) {
    if (windows.process_id(window) != self) continue;
    if (utf8_from_utf16(windows.title(window, kShelfTitleCapacity)).find("Tessaron") != std::string::npos)
      return window;
  }
  return std::nullopt;
}

}  // namespace tessaron

#pragma once
// The notification-area icon, on its own thread "tessaron-tray" with a hidden
// top-level window; its menu's commands arrive on the returned channel, and
// the balloons sent on the channel it is given are shown as they arrive.

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "core/channel.h"
#include "core/file_problem.h"
#include "desktop/tray_menu.h"

namespace tessaron {

// The icon's callback message to the tray window.
inline constexpr unsigned kTrayCallbackMessage = 0x8001;  // WM_APP + 1

// Whether the shelf is in view, read on the tray's thread each time the menu
// opens; empty: always.
using ShelfShown = std::function<bool()>;

// The end of the session (log-off, shutdown) as the tray's window hears it, on
// the tray's thread: the tray sends TrayCommand::EndSession, waits up to five
// seconds for the worker's answer on `saved`, calls `last_steps` and removes
// its icon; the system then ends the process. `last_steps` is where anything
// else the program must undo before the session ends goes.
struct SessionEnd {
  std::optional<Receiver<SessionSaved>> saved{};
  std::function<void()> last_steps{};
};

// Starts the tray with the program's icon resource at the notification area's
// small size (else "icon.ico" from the program's directory, else the default
// application icon) and waits until its window exists. When the shell does not
// take the icon yet (at sign-in), the tray tries again every two seconds, ten
// times. Nothing when the window
// cannot be created; the program then runs without a tray. When start-up found
// problems, the icon shows them once in a balloon; a balloon that cannot be
// shown is logged and changes nothing else. The window is top-level, though
// never shown, so that it hears the shell's "TaskbarCreated" broadcast and adds
// the icon again after the shell restarts. Each balloon sent on `balloons`
// is shown when it arrives, the newest over the one before.
std::optional<Receiver<TrayCommand>> start_tray(const std::vector<FileProblem>& problems = {},
                                                ShelfShown shelf_shown = {},
                                                std::optional<Receiver<TrayBalloon>> balloons = std::nullopt,
                                                SessionEnd session_end = {});

// The same with an explicit icon file, for a program without the icon
// resource; nothing or a missing file gives the default icon.
std::optional<Receiver<TrayCommand>> start_tray(const std::optional<std::filesystem::path>& icon_file,
                                                const std::vector<FileProblem>& problems = {},
                                                ShelfShown shelf_shown = {},
                                                std::optional<Receiver<TrayBalloon>> balloons = std::nullopt,
                                                SessionEnd session_end = {});

// Removes the icon of this process's tray and closes its window; returns once
// both are done, or after a few seconds when the tray's thread does not
// answer. For the end of the process at Quit, which comes too soon for the
// tray's own removal: an icon left behind stays in the notification area
// until the pointer passes over it.
void end_tray();

}  // namespace tessaron

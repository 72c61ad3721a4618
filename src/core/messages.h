#pragma once
// The messages between the worker and the shelf: the shelf's requests and
// the six messages of the shelf's inbox.

#include <variant>

#include "core/group_id.h"
#include "core/records.h"

namespace tessaron {

// Requests from the shelf and the settings window to the worker.
struct SwitchToGroup {
  GroupId id;
  friend bool operator==(const SwitchToGroup&, const SwitchToGroup&) = default;
};
struct ActivateWindow {
  WindowHandle hwnd = 0;
  friend bool operator==(const ActivateWindow&, const ActivateWindow&) = default;
};
// From the settings window: a hotkey row records (or has stopped). The worker
// gives up its own hotkeys meanwhile, so that a combination it holds reaches
// the window instead of switching groups.
struct HotkeyRecording {
  bool recording = false;
  friend bool operator==(const HotkeyRecording&, const HotkeyRecording&) = default;
};
// The compositor restarted: every live thumbnail it held is gone, so the
// worker registers them all again.
struct RegisterThumbnailsAgain {
  friend bool operator==(const RegisterThumbnailsAgain&, const RegisterThumbnailsAgain&) = default;
};
using WorkerCommand = std::variant<SwitchToGroup, ActivateWindow, HotkeyRecording, RegisterThumbnailsAgain>;

// The six messages the worker sends to the shelf's inbox.
struct UpdateGroups {
  GroupsSnapshot groups;
  friend bool operator==(const UpdateGroups&, const UpdateGroups&) = default;
};
struct ToggleVisibility {
  friend bool operator==(const ToggleVisibility&, const ToggleVisibility&) = default;
};
struct OpenSettings {
  friend bool operator==(const OpenSettings&, const OpenSettings&) = default;
};
struct Peek {
  friend bool operator==(const Peek&, const Peek&) = default;
};
struct Hide {
  friend bool operator==(const Hide&, const Hide&) = default;
};
// Another start from the program's folder asked for the shelf: shown as the
// tray's Toggle Shelf shows a hidden one, slid in when auto-hide has slid it
// out; a shelf in view stays as it is.
struct ShowShelf {
  friend bool operator==(const ShowShelf&, const ShowShelf&) = default;
};
using InboxMessage = std::variant<UpdateGroups, ToggleVisibility, OpenSettings, Peek, Hide, ShowShelf>;

}  // namespace tessaron

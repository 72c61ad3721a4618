#pragma once
// The tray's picture at the notification area's size.

#include <windows.h>

#include <filesystem>
#include <optional>

#include "core/win32/handles.h"

namespace tessaron {

// The program's icon resource id (tessaron.rc).
inline constexpr WORD kProgramIconId = 1;

// An icon loaded here is ours to destroy; the shared system icon is not.
struct TrayIcon {
  win32::UniqueIcon owned;
  HICON shown = nullptr;
};

// The small icon (SM_CXSMICON at the system's DPI: 16 pixels at 100 %) drawn
// from the icon resource of `module`, else from `icon_file`, else the
// system's application icon. A larger picture shrunk by the shell is blurred.
TrayIcon load_tray_icon(HMODULE module, const std::optional<std::filesystem::path>& icon_file);

}  // namespace tessaron

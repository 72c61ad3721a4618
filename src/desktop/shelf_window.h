#pragma once
// Finding our own shelf window among the desktop's top-level windows.

#include <optional>

#include "core/records.h"
#include "platform/window_system.h"

namespace tessaron {

// The first top-level window of this process whose title contains "Tessaron"
// (case-sensitive).
std::optional<WindowHandle> find_shelf_window(WindowSystem& windows);

}  // namespace tessaron

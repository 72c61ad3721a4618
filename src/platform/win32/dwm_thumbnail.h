#pragma once
// What DwmCompositor sends the system, apart so that its tests can check the
// records byte for byte.

#include <windows.h>
// After windows.h, which it needs.
#include <dwmapi.h>

#include <cstdint>

#include "core/geometry.h"
#include "platform/compositor.h"

namespace tessaron {

// The record sent for a placement: destination, source part when named,
// opacity, visibility, client area only.
DWM_THUMBNAIL_PROPERTIES thumbnail_properties(const ThumbnailView& view);

// Asynchronous: the shelf window belongs to another thread, which the worker
// must not wait for.
inline constexpr UINT kFrameRefreshFlags =
    SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_ASYNCWINDOWPOS;

}  // namespace tessaron

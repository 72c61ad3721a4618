#pragma once
// The compositor's thumbnail service through dwmapi.

#include <windows.h>
// After windows.h, which it needs.
#include <dwmapi.h>

#include "platform/compositor.h"

namespace tessaron {

class DwmCompositor final : public Compositor {
 public:
  std::optional<ThumbnailHandle> register_thumbnail(WindowHandle destination, WindowHandle source) override;
  std::optional<SourceSize> query_source_size(ThumbnailHandle thumbnail) override;
  bool place_thumbnail(ThumbnailHandle thumbnail, Rect destination, std::uint8_t opacity) override;
  void unregister_thumbnail(ThumbnailHandle thumbnail) override;
  void refresh_frame(WindowHandle window) override;
};

// The record sent for a placement: destination, opacity, visible, client area only.
DWM_THUMBNAIL_PROPERTIES thumbnail_properties(Rect destination, std::uint8_t opacity);

inline constexpr UINT kFrameRefreshFlags = SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;

}  // namespace tessaron

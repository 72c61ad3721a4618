#pragma once
// The compositor's thumbnail service through dwmapi. Declared without
// <windows.h>, like the desktop services; the records it sends are in
// platform/win32/dwm_thumbnail.h.

#include "platform/compositor.h"

namespace tessaron {

class DwmCompositor final : public Compositor {
 public:
  std::optional<ThumbnailHandle> register_thumbnail(WindowHandle destination, WindowHandle source) override;
  std::optional<SourceSize> query_source_size(ThumbnailHandle thumbnail) override;
  bool place_thumbnail(ThumbnailHandle thumbnail, const ThumbnailView& view) override;
  void unregister_thumbnail(ThumbnailHandle thumbnail) override;
  void refresh_frame(WindowHandle window) override;
};

}  // namespace tessaron

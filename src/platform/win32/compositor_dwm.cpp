#include "platform/win32/compositor_dwm.h"

#include <cstdint>

#include "core/win32/handles.h"
#include "platform/win32/dwm_thumbnail.h"

namespace tessaron {
namespace {

static_assert(sizeof(DWM_THUMBNAIL_PROPERTIES) == 45, "dwmapi's properties record is packed");

using win32::to_hwnd;

HTHUMBNAIL to_thumbnail(ThumbnailHandle handle) {
  return reinterpret_cast<HTHUMBNAIL>(static_cast<std::intptr_t>(handle));
}

}  // namespace

DWM_THUMBNAIL_PROPERTIES thumbnail_properties(Rect destination, std::uint8_t opacity) {
  DWM_THUMBNAIL_PROPERTIES properties{};
  // No DWM_TNP_RECTSOURCE: the whole source is shown.
  properties.dwFlags = DWM_TNP_RECTDESTINATION | DWM_TNP_OPACITY | DWM_TNP_VISIBLE | DWM_TNP_SOURCECLIENTAREAONLY;
  properties.rcDestination = {destination.x, destination.y, destination.x + destination.width,
                              destination.y + destination.height};
  properties.opacity = opacity;
  properties.fVisible = TRUE;
  properties.fSourceClientAreaOnly = TRUE;
  return properties;
}

std::optional<ThumbnailHandle> DwmCompositor::register_thumbnail(WindowHandle destination, WindowHandle source) {
  HTHUMBNAIL thumbnail = nullptr;
  // Fails with E_NOTIMPL where there is no compositor (Wine), which callers absorb.
  if (FAILED(DwmRegisterThumbnail(to_hwnd(destination), to_hwnd(source), &thumbnail)) || thumbnail == nullptr) {
    return std::nullopt;
  }
  return static_cast<ThumbnailHandle>(reinterpret_cast<std::intptr_t>(thumbnail));
}

std::optional<SourceSize> DwmCompositor::query_source_size(ThumbnailHandle thumbnail) {
  SIZE size{};
  if (FAILED(DwmQueryThumbnailSourceSize(to_thumbnail(thumbnail), &size))) return std::nullopt;
  return SourceSize{size.cx, size.cy};
}

void DwmCompositor::place_thumbnail(ThumbnailHandle thumbnail, Rect destination, std::uint8_t opacity) {
  const auto properties = thumbnail_properties(destination, opacity);
  DwmUpdateThumbnailProperties(to_thumbnail(thumbnail), &properties);
}

void DwmCompositor::unregister_thumbnail(ThumbnailHandle thumbnail) { DwmUnregisterThumbnail(to_thumbnail(thumbnail)); }

void DwmCompositor::refresh_frame(WindowHandle window) {
  SetWindowPos(to_hwnd(window), nullptr, 0, 0, 0, 0, kFrameRefreshFlags);
}

}  // namespace tessaron

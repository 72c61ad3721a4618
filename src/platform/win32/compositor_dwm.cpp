/*
 * Shows live pictures of other windows through DWM thumbnails. A registration yields a handle that
 * the size query, placement and release all take, and the caller must keep it and unregister it.
 * Placement first turns a view into the packed properties record and then sends that record whole.
 * Failures come back as an empty result or false, never as an exception.
 */
#include "platform/win32/compositor_dwm.h"

#include <cstdint>

#include "core/win32/handles.h"
#include "platform/win32/dwm_thumbnail.h"

namespace tessaron {
namespace {

// Four bytes of flags, two 16-byte rectangles, one byte of opacity and two 4-byte BOOLs make 45;
// natural alignment would pad after the opacity and give 48, shifting the last two fields.
static_assert(sizeof(DWM_THUMBNAIL_PROPERTIES) == 45, "dwmapi's properties record is packed");

using win32::to_hwnd;

HTHUMBNAIL to_thumbnail(ThumbnailHandle handle) {
  return reinterpret_cast<HTHUMBNAIL>(static_cast<std::intptr_t>(handle));
}

}  // namespace

DWM_THUMBNAIL_PROPERTIES thumbnail_properties(const ThumbnailView& view) {
  DWM_THUMBNAIL_PROPERTIES properties{};
  // The compositor reads only the fields whose flags are set here, so a new field needs its flag
  // as well.
  properties.dwFlags = DWM_TNP_RECTDESTINATION | DWM_TNP_OPACITY | DWM_TNP_VISIBLE | DWM_TNP_SOURCECLIENTAREAONLY;
  const Rect& to = view.destination;
  properties.rcDestination = {to.x, to.y, to.x + to.width, to.y + to.height};
  // Without DWM_TNP_RECTSOURCE the compositor keeps the part it was given before.
  if (view.source) {
    properties.dwFlags |= DWM_TNP_RECTSOURCE;
    const Rect& from = *view.source;
    properties.rcSource = {from.x, from.y, from.x + from.width, from.y + from.height};
  }
  properties.opacity = view.opacity;
  properties.fVisible = view.visible ? TRUE : FALSE;
  // Shows the source's client area alone, without its title bar and borders.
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

bool DwmCompositor::place_thumbnail(ThumbnailHandle thumbnail, const ThumbnailView& view) {
  const auto properties = thumbnail_properties(view);
  // A registration that died with the compositor (a restart, a graphics reset) fails here.
  return SUCCEEDED(DwmUpdateThumbnailProperties(to_thumbnail(thumbnail), &properties));
}

void DwmCompositor::unregister_thumbnail(ThumbnailHandle thumbnail) { DwmUnregisterThumbnail(to_thumbnail(thumbnail)); }

void DwmCompositor::refresh_frame(WindowHandle window) {
  SetWindowPos(to_hwnd(window), nullptr, 0, 0, 0, 0, kFrameRefreshFlags);
}

}  // namespace tessaron

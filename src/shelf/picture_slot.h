#pragma once
// What a window slot shows where the compositor paints no live thumbnail
// (under Wine, where a registration failed, or after one was dropped): each
// window's latest still picture, or its application's icon while it has
// none, fanned exactly as the live thumbnails would be (desktop/thumbnail_layout.h).

#include <span>

#include "config/app_config.h"
#include "core/records.h"
#include "shelf/messages.h"
#include "ui/widgets.h"

namespace tessaron::shelf {

// One layer per window, back to front; a window painted live gets an empty
// layer, so the others keep the places their live thumbnails would have. The
// caller sizes the slot and gives it its key.
ui::Layers<ShelfMessage> picture_slot(const WindowGroup& group, std::span<const WindowEntry> windows,
                                      const AppConfig& config);

}  // namespace tessaron::shelf

#pragma once
// The faces the host draws text with: the system's UI font and a few
// fallbacks, read from the installed fonts through GDI.

#include <memory>
#include <vector>

#include "ui/text.h"

namespace tessaron::ui {

// The message font first, then faces for characters it lacks; any TrueType
// file of the font folder when GDI gives none. Empty only on a system
// without fonts.
std::vector<std::unique_ptr<GlyphRasterizer>> system_faces();

}  // namespace tessaron::ui

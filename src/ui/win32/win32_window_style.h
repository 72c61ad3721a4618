#pragma once
// How a window's settings become a Win32 window: its class, its styles, its
// outer size for a client size, where it opens, and per-pixel transparency
// through the compositor.

#include <windows.h>

#include "ui/geometry.h"
#include "ui/window.h"

namespace tessaron::ui {

// The class of the host's message-only window.
inline constexpr wchar_t kHostWindowClass[] = L"TessaronUiHost";

// Registers the classes of the toolkit's windows, whose messages go to
// `procedure`, and of the host's window, whose go to `host_procedure`. False
// when the system refuses one.
bool register_window_classes(HINSTANCE instance, WNDPROC procedure, WNDPROC host_procedure);

// The class a window with these settings is created with.
const wchar_t* window_class_for(const WindowSettings& s);

// To whole pixels, halves away from zero.
int whole(float v);

struct Styles {
  DWORD style = 0;
  DWORD ex_style = 0;
};

// `layered` when transparency comes from UpdateLayeredWindow (no compositor).
Styles styles_for(const WindowSettings& s, bool layered);

// The window size whose client area is `client` with these styles.
SIZE outer_size(Size client, const Styles& st);

// Where a window of this outer size opens: CW_USEDEFAULT both ways for the
// system's choice; centred in the primary monitor's work area.
POINT initial_position(const WindowPosition& position, SIZE outer);

// Whether the compositor blends windows by their alpha (not under Wine).
bool dwm_composition();

// Makes the compositor blend the client area by the alpha the window paints:
// the frame extended over it, blur-behind with an empty region.
void blend_client_area_by_alpha(HWND window);

}  // namespace tessaron::ui

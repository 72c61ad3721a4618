/*
 * Turns window settings into the class name, style bits, outer size and position a Win32 window is
 * created with, and sets up alpha blending through DWM. The classes have to be registered before a
 * window can use the name window_class_for gives. The steps feed each other: styles_for decides
 * the frame, outer_size needs those styles to add the frame to the client size, and
 * initial_position needs the outer size to centre.
 */
#include "ui/win32/win32_window_style.h"

#include <dwmapi.h>

#include <cmath>

#include "core/win32/handles.h"

namespace tessaron::ui {

namespace {

constexpr wchar_t kWindowClass[] = L"TessaronUiWindow";
constexpr wchar_t kShadowWindowClass[] = L"TessaronUiWindowShadow";

bool register_class(HINSTANCE instance, const wchar_t* name, UINT style, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = style;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  // A class this process registered earlier counts as success, so a repeated call does not fail;
  // the earlier class keeps the procedure it was registered with.
  return RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

bool register_window_classes(HINSTANCE instance, WNDPROC procedure, WNDPROC host_procedure) {
  // CS_DBLCLKS: a quick second press comes as WM_xBUTTONDBLCLK, the system's double click.
  const bool windows = register_class(instance, kWindowClass, CS_DBLCLKS, procedure);
  // The drop shadow is a class style, not a window style, so windows with a shadow need a class of
  // their own. All three registrations are tried even when one fails.
  const bool shadowed = register_class(instance, kShadowWindowClass, CS_DBLCLKS | CS_DROPSHADOW, procedure);
  const bool host = register_class(instance, kHostWindowClass, 0, host_procedure);
  return windows && shadowed && host;
}

const wchar_t* window_class_for(const WindowSettings& s) {
  return !s.decorations && s.shadow ? kShadowWindowClass : kWindowClass;
}

int whole(float v) { return static_cast<int>(std::lround(v)); }

Styles styles_for(const WindowSettings& s, bool layered) {
  Styles st;
  if (s.decorations) {
    st.style = WS_OVERLAPPEDWINDOW;
    // What remains is the caption, the system menu and the minimise box.
    if (!s.resizable) st.style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
  } else {
    st.style = WS_POPUP;
  }
  st.ex_style = s.shown_in_taskbar ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
  if (s.level == WindowLevel::AlwaysOnTop) st.ex_style |= WS_EX_TOPMOST;
  if (layered) st.ex_style |= WS_EX_LAYERED;
  if (s.accepts_file_drops) st.ex_style |= WS_EX_ACCEPTFILES;
  return st;
}

SIZE outer_size(Size client, const Styles& st) {
  RECT r{0, 0, whole(client.width), whole(client.height)};
  AdjustWindowRectEx(&r, st.style, FALSE, st.ex_style);
  // The rectangle grows outwards from a client area at 0,0, so left and top may be negative: {-8,
  // -31, 1032, 776} for a 1024x768 client area gives 1040x807.
  return {r.right - r.left, r.bottom - r.top};
}

POINT initial_position(const WindowPosition& position, SIZE outer) {
  if (position.kind == WindowPosition::Kind::Specific) return {whole(position.point.x), whole(position.point.y)};
  if (position.kind == WindowPosition::Kind::Centered) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi)) {
      // A work area from 0 to 1920 and a window 1024 wide give 0 + (1920 - 1024) / 2 = 448. A
      // window larger than the work area starts left of or above it.
      return {mi.rcWork.left + (mi.rcWork.right - mi.rcWork.left - outer.cx) / 2,
              mi.rcWork.top + (mi.rcWork.bottom - mi.rcWork.top - outer.cy) / 2};
    }
  }
  // Also reached for a centred window when the monitor cannot be read.
  return {CW_USEDEFAULT, CW_USEDEFAULT};
}

bool dwm_composition() {
  BOOL enabled = FALSE;
  return SUCCEEDED(DwmIsCompositionEnabled(&enabled)) && enabled;
}

void blend_client_area_by_alpha(HWND window) {
  // Margins of -1 extend the frame over the whole window.
  const MARGINS margins{-1, -1, -1, -1};
  DwmExtendFrameIntoClientArea(window, &margins);
  // The region covers none of the client area, so nothing is blurred while DWM still takes the
  // window's alpha into account.
  const tessaron::win32::UniqueRegion empty(CreateRectRgn(0, 0, -1, -1));
  DWM_BLURBEHIND blur{};
  blur.dwFlags = DWM_BB_ENABLE | DWM_BB_BLURREGION;
  blur.fEnable = TRUE;
  blur.hRgnBlur = empty.get();
  DwmEnableBlurBehindWindow(window, &blur);
}

}  // namespace tessaron::ui

/*
 * Replaces the shelf window's procedure with one that presents a strip at the top as a caption, so
 * that the system's own move loop does the dragging. install_drag_subclass stores the geometry and
 * the old procedure in drag_state() and then swaps the procedures. From then on each message gets
 * a short-lived DragController over that shared state and a Win32DragDesktop, and whatever is not
 * consumed goes to the old procedure. The desktop object supplies the cursor, the monitor bounds
 * and the translucent zone windows, which paint themselves in zone_procedure.
 */
#include <windows.h>
#include <windowsx.h>

#include <fmt/format.h>

#include <string>

#include "config/config_writer.h"
#include "core/log.h"
#include "platform/drag_controller.h"
#include "platform/drag_state.h"
#include "platform/win32/drag_subclass.h"

namespace tessaron {
namespace {

constexpr wchar_t kZoneClass[] = L"TessaronSnap";
// Out of 255, so a zone hides about 55 percent of what lies beneath it.
constexpr BYTE kZoneAlpha = 140;
constexpr COLORREF kZoneColour = RGB(74, 158, 255);  // #4A9EFF

HWND to_hwnd(WindowHandle handle) { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle)); }
WindowHandle from_hwnd(HWND hwnd) { return static_cast<WindowHandle>(reinterpret_cast<std::intptr_t>(hwnd)); }

std::string utf8(const std::wstring& text) {
  // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered before the
  // call.
  if (text.empty()) return {};
  // The first call only measures. The length is passed explicitly, so no terminator is counted: a
  // single é, one UTF-16 unit, gives a size of 2.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::string system_error_text(DWORD error) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and writes its address through the pointer
  // argument, hence the cast. IGNORE_INSERTS leaves placeholders such as %1 alone, since no
  // arguments are passed to fill them.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length != 0 && buffer != nullptr ? std::wstring(buffer, length) : std::wstring();
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  if (text.empty()) return fmt::format("system error {}", error);
  return utf8(text);
}

// Brush and paint session released on every path out of WM_PAINT.
struct PaintSession {
  explicit PaintSession(HWND hwnd) : hwnd(hwnd) { dc = BeginPaint(hwnd, &paint); }
  ~PaintSession() { EndPaint(hwnd, &paint); }
  PaintSession(const PaintSession&) = delete;
  PaintSession& operator=(const PaintSession&) = delete;
  HWND hwnd;
  PAINTSTRUCT paint{};
  HDC dc = nullptr;
};

struct SolidBrush {
  explicit SolidBrush(COLORREF colour) : brush(CreateSolidBrush(colour)) {}
  ~SolidBrush() {
    if (brush != nullptr) DeleteObject(brush);
  }
  SolidBrush(const SolidBrush&) = delete;
  SolidBrush& operator=(const SolidBrush&) = delete;
  HBRUSH brush;
};

// The session is opened even if the brush then fails, because BeginPaint is what marks the area as
// painted. Without it Windows would keep sending WM_PAINT.
LRESULT CALLBACK zone_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PaintSession session(hwnd);
    SolidBrush fill(kZoneColour);
    if (session.dc != nullptr && fill.brush != nullptr) FillRect(session.dc, &session.paint.rcPaint, fill.brush);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The zone class is registered on first use, once per process; a failure shows up as a failed creation.
void register_zone_class() {
  static const bool registered = [] {
    WNDCLASSW zone_class{};
    // The class names no background brush, so the zone's colour comes from zone_procedure's
    // WM_PAINT alone.
    zone_class.lpfnWndProc = zone_procedure;
    zone_class.hInstance = GetModuleHandleW(nullptr);
    zone_class.lpszClassName = kZoneClass;
    return RegisterClassW(&zone_class) != 0;
  }();
  (void)registered;
}

// The desktop as the drag procedure sees it. The zone windows it creates live,
// hidden between drags, for the rest of the process.
class Win32DragDesktop final : public DragDesktop {
 public:
  std::optional<Point> cursor_position() override {
    POINT point{};
    if (!GetCursorPos(&point)) return std::nullopt;
    return Point{point.x, point.y};
  }

  std::optional<Rect> monitor_bounds_near(Point point) override {
    HMONITOR monitor = MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) return std::nullopt;
    const auto& r = info.rcMonitor;  // the full bounds, not the work area
    // Width and height are differences, so a monitor left of the primary one works too: left -1920
    // and right 0 give x -1920 and width 1920.
    return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
  }

  Result<WindowHandle> create_snap_zone(Rect bounds) override {
    register_zone_class();
    // Created without WS_VISIBLE, so the zone stays hidden until show_snap_zone. NOACTIVATE keeps
    // it from taking the focus when clicked, TOOLWINDOW keeps it off the taskbar, and LAYERED is
    // what allows the alpha set below.
    HWND zone = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kZoneClass,
                                nullptr, WS_POPUP, bounds.x, bounds.y, bounds.width, bounds.height, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    // The error code is read at once, before another system call can overwrite it.
    if (zone == nullptr) return Error{system_error_text(GetLastError())};
    // A layered window does not appear on screen until its attributes have been set, so this must
    // come before the first show.
    SetLayeredWindowAttributes(zone, 0, kZoneAlpha, LWA_ALPHA);
    return from_hwnd(zone);
  }

  void show_snap_zone(WindowHandle zone, Rect bounds) override {
    // Moves, sizes and shows in one call, so the zone never appears at its old bounds.
    // SWP_NOACTIVATE leaves the focus where it is during the drag.
    SetWindowPos(to_hwnd(zone), HWND_TOPMOST, bounds.x, bounds.y, bounds.width, bounds.height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
  }

  void hide_snap_zone(WindowHandle zone) override { ShowWindow(to_hwnd(zone), SW_HIDE); }

  // Synchronous, inside the move loop's last message; the file is small.
  void persist_dock_position(std::string_view edge) override { tessaron::persist_dock_position(edge); }
};

LRESULT CALLBACK drag_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto& state = drag_state();
  Win32DragDesktop desktop;
  // Built anew for every message, so whatever must last from the start of a drag to its end has to
  // live in drag_state().
  DragController drag(state, desktop);
  switch (message) {
    case WM_NCHITTEST: {
      RECT window{};  // a failed query counts as a window at the origin
      GetWindowRect(hwnd, &window);
      // Both values are screen coordinates. GET_Y_LPARAM keeps the sign, which matters on a
      // monitor above the primary one: y = -200 would read as 65336 through HIWORD.
      if (drag.on_grab_strip(window.top, GET_Y_LPARAM(lparam))) return HTCAPTION;
      break;
    }
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCAPTION) {
        if (HCURSOR hand = LoadCursorW(nullptr, IDC_HAND); hand != nullptr) {
          SetCursor(hand);
          return TRUE;
        }
      }
      break;
    case WM_ENTERSIZEMOVE: drag.drag_started(); break;
    case WM_MOVING: drag.drag_moved(); break;
    case WM_EXITSIZEMOVE: drag.drag_ended(); break;
    default: break;
  }
  // The stored value has to go through CallWindowProcW: what GetWindowLongPtrW returns may be a
  // special handle instead of a plain function address.
  return CallWindowProcW(reinterpret_cast<WNDPROC>(state.previous_procedure()), hwnd, message, wparam, lparam);
}

}  // namespace

bool install_drag_subclass(WindowHandle shelf, Rect monitor, std::int32_t shelf_width, bool icon_only) {
  auto& state = drag_state();
  // The state is filled in before the procedure is swapped, so the first message handled already
  // sees these values. They stay set even if a later step fails.
  state.set_current_monitor(monitor);
  state.set_shelf_width(shelf_width);
  state.set_icon_only(icon_only);
  log::info(log::kDrag, fmt::format("[drag] Installing subclass on hwnd={}, monitor=({},{},{},{})", shelf, monitor.x,
                                    monitor.y, monitor.width, monitor.height));
  HWND hwnd = to_hwnd(shelf);
  const LONG_PTR previous = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
  if (previous == 0) {
    log::error(log::kDrag, "[drag] GetWindowLongPtrW returned 0");
    return false;
  }
  // Installing twice must not make the procedure its own successor.
  if (previous != reinterpret_cast<LONG_PTR>(&drag_procedure)) state.set_previous_procedure(previous);
  // The call returns the procedure it replaced. That was just seen to be non-zero, so a 0 here
  // means the swap failed.
  const LONG_PTR result = SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&drag_procedure));
  log::info(log::kDrag, fmt::format("[drag] Subclass installed, result={}", static_cast<std::int64_t>(result)));
  return result != 0;
}

}  // namespace tessaron

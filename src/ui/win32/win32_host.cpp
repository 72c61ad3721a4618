#include "ui/win32/win32_host.h"

#include <dwmapi.h>
#include <shellapi.h>
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ui/runtime.h"

namespace tessaron::ui {

namespace {

constexpr wchar_t kWindowClass[] = L"TessaronUiWindow";
constexpr wchar_t kShadowWindowClass[] = L"TessaronUiWindowShadow";
constexpr wchar_t kHostClass[] = L"TessaronUiHost";
constexpr wchar_t kHostProperty[] = L"TessaronUiHost";
constexpr UINT_PTR kTimerId = 1;
constexpr DWORD kCollectionTag = 0x66637474;  // 'ttcf', as GetFontData spells table tags

// ---------------------------------------------------------------------------
// Handle owners: every handle is released on every path.

struct GdiObject {
  HGDIOBJ handle = nullptr;
  GdiObject() = default;
  explicit GdiObject(HGDIOBJ h) : handle(h) {}
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() { reset(); }
  void reset(HGDIOBJ h = nullptr) {
    if (handle) DeleteObject(handle);
    handle = h;
  }
};

struct MemoryDc {
  HDC handle = nullptr;
  MemoryDc() : handle(CreateCompatibleDC(nullptr)) {}
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  ~MemoryDc() {
    if (handle) DeleteDC(handle);
  }
};

struct ScreenDc {
  HDC handle = GetDC(nullptr);
  ScreenDc() = default;
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  ~ScreenDc() {
    if (handle) ReleaseDC(nullptr, handle);
  }
};

struct IconHandle {
  HICON handle = nullptr;
  IconHandle() = default;
  IconHandle(const IconHandle&) = delete;
  IconHandle& operator=(const IconHandle&) = delete;
  ~IconHandle() {
    if (handle) DestroyIcon(handle);
  }
};

struct WindowHandle {
  HWND handle = nullptr;
  WindowHandle() = default;
  WindowHandle(const WindowHandle&) = delete;
  WindowHandle& operator=(const WindowHandle&) = delete;
  ~WindowHandle() {
    if (handle) DestroyWindow(handle);
  }
};

// A top-down 32-bit DIB section selected into a memory DC: the frame as GDI
// and UpdateLayeredWindow read it.
class Surface {
 public:
  Surface() = default;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface() {
    if (dc_.handle && old_) SelectObject(dc_.handle, old_);
  }

  bool fill(const Canvas& frame) {
    if (frame.width() != width_ || frame.height() != height_) {
      if (dc_.handle && old_) SelectObject(dc_.handle, old_);
      old_ = nullptr;
      bitmap_.reset();
      bits_ = nullptr;
      width_ = height_ = 0;
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      info.bmiHeader.biWidth = frame.width();
      info.bmiHeader.biHeight = -frame.height();
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      HBITMAP bitmap = CreateDIBSection(dc_.handle, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
      if (!bitmap || !bits_) return false;
      bitmap_.reset(bitmap);
      old_ = SelectObject(dc_.handle, bitmap);
      width_ = frame.width();
      height_ = frame.height();
    }
    GdiFlush();
    std::memcpy(bits_, frame.pixels().data(), frame.pixels().size() * sizeof(Pixel));
    return true;
  }

  HDC dc() const { return dc_.handle; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  MemoryDc dc_;
  GdiObject bitmap_;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

std::wstring widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

int whole(float v) { return static_cast<int>(std::lround(v)); }

struct Styles {
  DWORD style = 0;
  DWORD ex_style = 0;
};

Styles styles_for(const WindowSettings& s, bool layered) {
  Styles st;
  if (s.decorations) {
    st.style = WS_OVERLAPPEDWINDOW;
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
  return {r.right - r.left, r.bottom - r.top};
}

Key key_of(WPARAM vk) {
  switch (vk) {
    case VK_RETURN: return Key::of(NamedKey::Enter);
    case VK_TAB: return Key::of(NamedKey::Tab);
    case VK_SPACE: return Key::of(NamedKey::Space);
    case VK_BACK: return Key::of(NamedKey::Backspace);
    case VK_DELETE: return Key::of(NamedKey::Delete);
    case VK_INSERT: return Key::of(NamedKey::Insert);
    case VK_ESCAPE: return Key::of(NamedKey::Escape);
    case VK_DOWN: return Key::of(NamedKey::ArrowDown);
    case VK_LEFT: return Key::of(NamedKey::ArrowLeft);
    case VK_RIGHT: return Key::of(NamedKey::ArrowRight);
    case VK_UP: return Key::of(NamedKey::ArrowUp);
    case VK_HOME: return Key::of(NamedKey::Home);
    case VK_END: return Key::of(NamedKey::End);
    case VK_PRIOR: return Key::of(NamedKey::PageUp);
    case VK_NEXT: return Key::of(NamedKey::PageDown);
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT: return Key::of(NamedKey::Shift);
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: return Key::of(NamedKey::Control);
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU: return Key::of(NamedKey::Alt);
    case VK_LWIN:
    case VK_RWIN: return Key::of(NamedKey::Super);
    case VK_CAPITAL: return Key::of(NamedKey::CapsLock);
    case VK_NUMLOCK: return Key::of(NamedKey::NumLock);
    case VK_SCROLL: return Key::of(NamedKey::ScrollLock);
    case VK_SNAPSHOT: return Key::of(NamedKey::PrintScreen);
    case VK_PAUSE: return Key::of(NamedKey::Pause);
    case VK_APPS: return Key::of(NamedKey::ContextMenu);
    default: break;
  }
  if (vk >= VK_F1 && vk <= VK_F24) {
    return Key::of(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + static_cast<int>(vk - VK_F1)));
  }
  // Letter and digit keys by their virtual key, whatever the layout types:
  // shortcuts and global hotkeys are bound to virtual keys.
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
    return Key::of_character(std::string(1, static_cast<char>(vk >= 'A' ? vk - 'A' + 'a' : vk)));
  }
  // Other keys: the character the key types on the current layout without
  // modifiers; the top bit marks a dead key.
  const UINT c = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_CHAR) & 0x7FFFFFFFu;
  if (c != 0) {
    // CharLowerW lowers a single character passed in the pointer's low word.
    const auto lower = static_cast<wchar_t>(
        reinterpret_cast<ULONG_PTR>(CharLowerW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c)))) & 0xFFFF);
    return Key::of_character(narrow(std::wstring_view(&lower, 1)));
  }
  return Key::of(NamedKey::Unidentified);
}

Modifiers current_modifiers() {
  Modifiers m;
  m.control = GetKeyState(VK_CONTROL) < 0;
  m.alt = GetKeyState(VK_MENU) < 0;
  m.shift = GetKeyState(VK_SHIFT) < 0;
  m.logo = GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0;
  return m;
}

float wheel_pixels(int delta) {
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  if (lines == WHEEL_PAGESCROLL) lines = 15;
  return static_cast<float>(delta) / WHEEL_DELTA * static_cast<float>(lines) * 20.0f;
}

// An icon from straight RGBA pixels.
HICON icon_from(const RgbaImage& image) {
  if (image.empty()) return nullptr;
  const int w = static_cast<int>(image.width());
  const int h = static_cast<int>(image.height());
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = w;
  header.bV5Height = -h;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  ScreenDc screen;
  GdiObject color(
      CreateDIBSection(screen.handle, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!color.handle || !bits) return nullptr;
  const auto src = image.pixels();
  auto* dst = static_cast<std::uint8_t*>(bits);
  for (std::size_t i = 0; i + 3 < src.size(); i += 4) {
    dst[i + 0] = src[i + 2];
    dst[i + 1] = src[i + 1];
    dst[i + 2] = src[i + 0];
    dst[i + 3] = src[i + 3];
  }
  GdiObject mask(CreateBitmap(w, h, 1, 1, nullptr));
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = static_cast<HBITMAP>(mask.handle);
  info.hbmColor = static_cast<HBITMAP>(color.handle);
  return CreateIconIndirect(&info);
}

// The face GDI picks for a family name (an alias such as "MS Shell Dlg"
// resolves to a real face), read through GetFontData. `actual` receives the
// picked face's name.
std::unique_ptr<GlyphRasterizer> installed_face(const std::wstring& family, std::wstring& actual) {
  LOGFONTW lf{};
  lf.lfHeight = -16;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = ANTIALIASED_QUALITY;
  wcsncpy(lf.lfFaceName, family.c_str(), LF_FACESIZE - 1);
  GdiObject font(CreateFontIndirectW(&lf));
  MemoryDc dc;
  if (!font.handle || !dc.handle) return nullptr;
  const HGDIOBJ old = SelectObject(dc.handle, font.handle);
  std::unique_ptr<GlyphRasterizer> face;
  wchar_t name[LF_FACESIZE] = {};
  GetTextFaceW(dc.handle, LF_FACESIZE, name);
  actual = name;
  // A face of a collection (.ttc) is read with the whole collection.
  DWORD table = kCollectionTag;
  DWORD size = GetFontData(dc.handle, table, 0, nullptr, 0);
  if (size == GDI_ERROR) {
    table = 0;
    size = GetFontData(dc.handle, table, 0, nullptr, 0);
  }
  if (size != GDI_ERROR && size > 0) {
    std::vector<std::uint8_t> bytes(size);
    if (GetFontData(dc.handle, table, 0, bytes.data(), size) == size) {
      face = load_truetype_family(std::move(bytes), narrow(actual));
    }
  }
  SelectObject(dc.handle, old);
  return face;
}

// Any TrueType file in the Windows font folder, when GDI gave us nothing.
std::unique_ptr<GlyphRasterizer> any_font_file() {
  wchar_t windows[MAX_PATH] = {};
  const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  const std::wstring folder = std::wstring(windows) + L"\\Fonts\\";
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"*.ttf").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return nullptr;
  std::unique_ptr<GlyphRasterizer> face;
  do {
    face = load_truetype_file(std::filesystem::path(folder + found.cFileName));
  } while (!face && FindNextFileW(search, &found));
  FindClose(search);
  return face;
}

std::vector<std::unique_ptr<GlyphRasterizer>> system_faces() {
  std::vector<std::wstring> families;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
    families.emplace_back(metrics.lfMessageFont.lfFaceName);
  }
  // Fallbacks for characters the UI font lacks (arrows, bullets, symbols).
  for (const wchar_t* f : {L"Segoe UI", L"Segoe UI Symbol", L"Arial", L"Tahoma"}) families.emplace_back(f);
  std::vector<std::unique_ptr<GlyphRasterizer>> faces;
  std::unordered_set<std::wstring> seen;
  for (const auto& family : families) {
    std::wstring actual;
    auto face = installed_face(family, actual);
    // A family GDI replaces by a face already taken adds nothing.
    CharLowerW(actual.data());
    if (face && seen.insert(actual).second) faces.push_back(std::move(face));
  }
  if (faces.empty()) {
    if (auto face = any_font_file()) faces.push_back(std::move(face));
  }
  return faces;
}

bool dwm_composition() {
  BOOL enabled = FALSE;
  return SUCCEEDED(DwmIsCompositionEnabled(&enabled)) && enabled;
}

struct NativeWindow {
  WindowId id;
  HWND hwnd = nullptr;
  WindowSettings settings;
  Styles styles;
  bool layered = false;
  bool tracking_leave = false;
  bool button_down = false;
  wchar_t high_surrogate = 0;
  bool has_frame = false;
  Surface surface;
  IconHandle icon;
};

}  // namespace

struct Win32Host::Impl final : WindowBackend {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  SteadyClock clock;
  Fonts fonts{system_faces()};
  RuntimeCore* runtime = nullptr;
  WindowHandle host_window;
  std::map<WindowId, std::unique_ptr<NativeWindow>> windows;
  std::unordered_map<HWND, NativeWindow*> by_handle;
  bool composition = dwm_composition();
  std::optional<std::string> setup_error;
  // The first window the platform refused to create, for run() to report
  // when it happened before the loop started.
  std::optional<std::string> open_failure;
  // An exception from the program, caught before it could unwind through
  // the system's frames; it ends the loop and run() reports it.
  std::optional<std::string> failure;

  template <class F>
  LRESULT guarded(F&& f) {
    try {
      return f();
    } catch (const std::exception& e) {
      fail(e.what());
    } catch (...) {
      fail("unknown exception");
    }
    return 0;
  }

  void fail(const char* what) {
    if (!failure) failure = std::string("the program failed: ") + what;
    PostQuitMessage(1);
  }

  Impl() {
    const std::pair<const wchar_t*, UINT> classes[] = {{kWindowClass, 0u}, {kShadowWindowClass, CS_DROPSHADOW}};
    for (const auto& [name, style] : classes) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.style = style;
      wc.lpfnWndProc = &Impl::window_proc;
      wc.hInstance = instance;
      wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      wc.lpszClassName = name;
      if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        setup_error = "cannot register the window class";
      }
    }
    WNDCLASSEXW hc{};
    hc.cbSize = sizeof(hc);
    hc.lpfnWndProc = &Impl::host_proc;
    hc.hInstance = instance;
    hc.lpszClassName = kHostClass;
    if (!RegisterClassExW(&hc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      setup_error = "cannot register the host window class";
    }
    host_window.handle = CreateWindowExW(0, kHostClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
    if (!host_window.handle) setup_error = "cannot create the host window";
  }

  ~Impl() override {
    // Windows go before the classes and the host window they depend on.
    for (auto& [id, w] : windows) {
      by_handle.erase(w->hwnd);
      if (w->hwnd) DestroyWindow(w->hwnd);
    }
    windows.clear();
  }

  NativeWindow* find(WindowId id) const {
    const auto it = windows.find(id);
    return it == windows.end() ? nullptr : it->second.get();
  }

  // --- WindowBackend ------------------------------------------------------

  bool open(WindowId id, const WindowSettings& s) override {
    if (setup_error) return false;
    auto w = std::make_unique<NativeWindow>();
    w->id = id;
    w->settings = s;
    w->layered = s.transparent && !composition;
    w->styles = styles_for(s, w->layered);
    const SIZE outer = outer_size(s.size, w->styles);
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    if (s.position.kind == WindowPosition::Kind::Specific) {
      x = whole(s.position.point.x);
      y = whole(s.position.point.y);
    } else if (s.position.kind == WindowPosition::Kind::Centered) {
      MONITORINFO mi{};
      mi.cbSize = sizeof(mi);
      if (GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi)) {
        x = mi.rcWork.left + (mi.rcWork.right - mi.rcWork.left - outer.cx) / 2;
        y = mi.rcWork.top + (mi.rcWork.bottom - mi.rcWork.top - outer.cy) / 2;
      }
    }
    const wchar_t* window_class = (!s.decorations && s.shadow) ? kShadowWindowClass : kWindowClass;
    NativeWindow* raw = w.get();
    windows.emplace(id, std::move(w));
    Creation creation{this, raw};
    const HWND hwnd = CreateWindowExW(raw->styles.ex_style, window_class, L"", raw->styles.style, x, y, outer.cx,
                                      outer.cy, nullptr, nullptr, instance, &creation);
    if (!hwnd) {
      if (!open_failure) open_failure = "cannot create a window (error " + std::to_string(GetLastError()) + ")";
      windows.erase(id);
      return false;
    }
    raw->hwnd = hwnd;
    by_handle[hwnd] = raw;
    if (s.transparent && !raw->layered) {
      // The compositor blends the client area by the alpha we paint.
      const MARGINS margins{-1, -1, -1, -1};
      DwmExtendFrameIntoClientArea(hwnd, &margins);
      GdiObject empty(CreateRectRgn(0, 0, -1, -1));
      DWM_BLURBEHIND blur{};
      blur.dwFlags = DWM_BB_ENABLE | DWM_BB_BLURREGION;
      blur.fEnable = TRUE;
      blur.hRgnBlur = static_cast<HRGN>(empty.handle);
      DwmEnableBlurBehindWindow(hwnd, &blur);
    }
    if (s.icon) {
      raw->icon.handle = icon_from(*s.icon);
      if (raw->icon.handle) {
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(raw->icon.handle));
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(raw->icon.handle));
      }
    }
    if (s.accepts_file_drops) DragAcceptFiles(hwnd, TRUE);
    if (s.level == WindowLevel::AlwaysOnBottom) {
      SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (s.visible) ShowWindow(hwnd, s.shown_in_taskbar ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
    return true;
  }

  void close(WindowId id) override {
    const auto it = windows.find(id);
    if (it == windows.end()) return;
    const HWND hwnd = it->second->hwnd;
    by_handle.erase(hwnd);
    auto owned = std::move(it->second);
    windows.erase(it);
    if (hwnd) DestroyWindow(hwnd);
  }

  void set_title(WindowId id, const std::string& title) override {
    if (auto* w = find(id)) SetWindowTextW(w->hwnd, widen(title).c_str());
  }

  void resize(WindowId id, Size size) override {
    auto* w = find(id);
    if (!w) return;
    const SIZE outer = outer_size(size, w->styles);
    SetWindowPos(w->hwnd, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void move(WindowId id, Point p) override {
    if (auto* w = find(id)) {
      SetWindowPos(w->hwnd, nullptr, whole(p.x), whole(p.y), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  void set_level(WindowId id, WindowLevel level) override {
    auto* w = find(id);
    if (!w) return;
    const HWND after = level == WindowLevel::AlwaysOnTop      ? HWND_TOPMOST
                       : level == WindowLevel::AlwaysOnBottom ? HWND_BOTTOM
                                                              : HWND_NOTOPMOST;
    SetWindowPos(w->hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  void focus(WindowId id) override {
    auto* w = find(id);
    if (!w) return;
    if (IsIconic(w->hwnd)) ShowWindow(w->hwnd, SW_RESTORE);
    SetForegroundWindow(w->hwnd);
    SetFocus(w->hwnd);
  }

  void present(WindowId id, const Canvas& frame) override {
    auto* w = find(id);
    if (!w || frame.empty() || !w->surface.fill(frame)) return;
    w->has_frame = true;
    if (w->layered) {
      ScreenDc screen;
      POINT origin{0, 0};
      SIZE size{frame.width(), frame.height()};
      BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      UpdateLayeredWindow(w->hwnd, screen.handle, nullptr, &size, w->surface.dc(), &origin, 0, &blend, ULW_ALPHA);
    } else {
      InvalidateRect(w->hwnd, nullptr, FALSE);
    }
  }

  std::optional<std::int64_t> native_handle(WindowId id) const override {
    const auto* w = find(id);
    if (!w) return std::nullopt;
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(w->hwnd));
  }

  void exit() override { PostQuitMessage(0); }

  std::string clipboard_text() const override {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(host_window.handle)) return {};
    std::string text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
        text = narrow(wide);
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    return text;
  }

  // --- Events -------------------------------------------------------------

  void deliver(WindowId id, WindowEventData data) {
    if (runtime) runtime->handle({id, std::move(data)});
    rearm();
  }

  void rearm() {
    if (!runtime || !host_window.handle) return;
    const auto next = runtime->next_deadline();
    if (!next) {
      KillTimer(host_window.handle, kTimerId);
      return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - clock.now()).count();
    const auto ms = static_cast<UINT>(std::clamp<long long>(wait, USER_TIMER_MINIMUM, 0x7FFFFFFF));
    SetTimer(host_window.handle, kTimerId, ms, nullptr);
  }

  void paint(NativeWindow& w) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(w.hwnd, &ps);
    if (dc && w.has_frame) {
      BitBlt(dc, 0, 0, w.surface.width(), w.surface.height(), w.surface.dc(), 0, 0, SRCCOPY);
    } else if (dc) {
      // Black with zero alpha: clear where the compositor blends by alpha.
      FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    EndPaint(w.hwnd, &ps);
  }

  // The window may be gone after any deliver(): read what is needed first.
  LRESULT on_message(NativeWindow& w, UINT msg, WPARAM wp, LPARAM lp) {
    const HWND hwnd = w.hwnd;
    const WindowId id = w.id;
    switch (msg) {
      case WM_MOUSEMOVE:
        if (!w.tracking_leave) {
          TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, 0};
          w.tracking_leave = TrackMouseEvent(&track) != FALSE;
        }
        deliver(id, CursorMoved{{static_cast<float>(GET_X_LPARAM(lp)), static_cast<float>(GET_Y_LPARAM(lp))}});
        return 0;
      case WM_MOUSELEAVE:
        w.tracking_leave = false;
        deliver(id, CursorLeft{});
        return 0;
      case WM_LBUTTONDOWN:
        w.button_down = true;
        SetCapture(hwnd);
        deliver(id, ButtonPressed{MouseButton::Left});
        return 0;
      case WM_LBUTTONUP:
        w.button_down = false;
        deliver(id, ButtonReleased{MouseButton::Left});
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
      case WM_RBUTTONDOWN: deliver(id, ButtonPressed{MouseButton::Right}); return 0;
      case WM_RBUTTONUP: deliver(id, ButtonReleased{MouseButton::Right}); return 0;
      case WM_MBUTTONDOWN: deliver(id, ButtonPressed{MouseButton::Middle}); return 0;
      case WM_MBUTTONUP: deliver(id, ButtonReleased{MouseButton::Middle}); return 0;
      case WM_CAPTURECHANGED:
        // Capture taken away in the middle of a press (a system menu, a
        // modal loop): end the drag without a click.
        if (w.button_down && reinterpret_cast<HWND>(lp) != hwnd) {
          w.button_down = false;
          deliver(id, FocusLost{});
        }
        return 0;
      case WM_MOUSEWHEEL:
      case WM_MOUSEHWHEEL: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ScreenToClient(hwnd, &p);
        const float pixels = wheel_pixels(GET_WHEEL_DELTA_WPARAM(wp));
        deliver(id, CursorMoved{{static_cast<float>(p.x), static_cast<float>(p.y)}});
        if (msg == WM_MOUSEWHEEL) {
          deliver(id, WheelScrolled{0, pixels});
        } else {
          deliver(id, WheelScrolled{-pixels, 0});
        }
        return 0;
      }
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        deliver(id, KeyPressed{{key_of(wp), current_modifiers()}});
        // Alt+F4 and the window menu come through the default handling.
        return msg == WM_SYSKEYDOWN ? DefWindowProcW(hwnd, msg, wp, lp) : 0;
      case WM_CHAR: {
        const auto unit = static_cast<wchar_t>(wp);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          w.high_surrogate = unit;
          return 0;
        }
        std::wstring text;
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
          if (w.high_surrogate) text = {w.high_surrogate, unit};
        } else if (unit >= 0x20 && unit != 0x7F) {
          text = {unit};
        }
        w.high_surrogate = 0;
        if (!text.empty()) deliver(id, TextEntered{narrow(text)});
        return 0;
      }
      case WM_SIZE:
        if (wp != SIZE_MINIMIZED) {
          deliver(id, Resized{{static_cast<float>(LOWORD(lp)), static_cast<float>(HIWORD(lp))}});
        }
        return 0;
      case WM_MOVE: {
        RECT r;
        if (GetWindowRect(hwnd, &r)) deliver(id, Moved{{static_cast<float>(r.left), static_cast<float>(r.top)}});
        return 0;
      }
      case WM_KILLFOCUS: deliver(id, FocusLost{}); return 0;
      case WM_CLOSE:
        // Whether it closes is the runtime's decision (the window's attribute).
        deliver(id, CloseRequested{});
        return 0;
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: paint(w); return 0;
      case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lp);
        if (w.settings.min_size) {
          const SIZE s = outer_size(*w.settings.min_size, w.styles);
          info->ptMinTrackSize = {s.cx, s.cy};
        }
        if (w.settings.max_size) {
          const SIZE s = outer_size(*w.settings.max_size, w.styles);
          info->ptMaxTrackSize = {s.cx, s.cy};
        }
        return 0;
      }
      case WM_DROPFILES: {
        const auto drop = reinterpret_cast<HDROP>(wp);
        FilesDropped dropped;
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
          const UINT length = DragQueryFileW(drop, i, nullptr, 0);
          std::wstring path(length + 1, L'\0');
          DragQueryFileW(drop, i, path.data(), length + 1);
          path.resize(length);
          dropped.paths.emplace_back(path);
        }
        DragFinish(drop);
        deliver(id, std::move(dropped));
        return 0;
      }
      default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  static Impl* owner_of(HWND hwnd) { return static_cast<Impl*>(GetPropW(hwnd, kHostProperty)); }

  struct Creation {
    Impl* impl;
    NativeWindow* window;
  };

  static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      const auto* creation = static_cast<Creation*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
      // A property rather than GWLP_USERDATA: code that subclasses the window
      // later may use the latter.
      SetPropW(hwnd, kHostProperty, creation->impl);
      creation->window->hwnd = hwnd;
      creation->impl->by_handle[hwnd] = creation->window;
    }
    if (msg == WM_NCDESTROY) RemovePropW(hwnd, kHostProperty);
    Impl* impl = owner_of(hwnd);
    if (impl) {
      const auto it = impl->by_handle.find(hwnd);
      if (it != impl->by_handle.end()) {
        NativeWindow& w = *it->second;
        return impl->guarded([&] { return impl->on_message(w, msg, wp, lp); });
      }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  static LRESULT CALLBACK host_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      SetPropW(hwnd, kHostProperty, reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    } else if (msg == WM_NCDESTROY) {
      RemovePropW(hwnd, kHostProperty);
    } else if (msg == WM_TIMER && wp == kTimerId) {
      if (Impl* impl = owner_of(hwnd); impl && impl->runtime) {
        return impl->guarded([impl] {
          impl->runtime->fire_timers();
          impl->rearm();
          return LRESULT{0};
        });
      }
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
};

Win32Host::Win32Host() : impl_(std::make_unique<Impl>()) {}

Win32Host::~Win32Host() = default;

WindowBackend& Win32Host::backend() { return *impl_; }
const Clock& Win32Host::clock() const { return impl_->clock; }
Fonts& Win32Host::fonts() { return impl_->fonts; }

void Win32Host::attach(RuntimeCore* runtime) {
  impl_->runtime = runtime;
  impl_->rearm();
}

Status Win32Host::run() {
  if (impl_->setup_error) return Error{*impl_->setup_error};
  if (!impl_->runtime) return Error{"no program to run"};
  // A window the program opened at start that does not exist is a failure to start.
  if (impl_->open_failure) return Error{*impl_->open_failure};
  if (impl_->runtime->exit_requested()) return success();
  impl_->rearm();
  MSG msg;
  while (true) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) break;
    if (got == -1) return Error{"the message loop failed"};
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (impl_->failure) return Error{*impl_->failure};
  return success();
}

std::optional<std::int64_t> Win32Host::native_handle(WindowId window) const { return impl_->native_handle(window); }

bool Win32Host::composition_enabled() const { return impl_->composition; }

}  // namespace tessaron::ui

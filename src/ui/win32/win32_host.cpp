#include "ui/win32/win32_host.h"

#include <windows.h>
// After windows.h, which they need.
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/win32/handles.h"
#include "ui/runtime.h"
#include "ui/win32/win32_clipboard.h"
#include "ui/win32/win32_fonts.h"
#include "ui/win32/win32_input.h"
#include "ui/win32/win32_popup_menu.h"
#include "ui/win32/win32_press.h"
#include "ui/win32/win32_region.h"
#include "ui/win32/win32_surface.h"
#include "ui/win32/win32_system_changes.h"
#include "ui/win32/win32_text.h"
#include "ui/win32/win32_window_style.h"

namespace tessaron::ui {

namespace {

constexpr wchar_t kHostProperty[] = L"TessaronUiHost";
constexpr UINT_PTR kTimerId = 1;
// Posted by wake functions from other threads.
constexpr UINT kWakeMessage = WM_APP + 0x20;
// Posted once for a change every top-level window hears about (the displays,
// the compositor), so the runtime is told once, not once per window.
constexpr UINT kSystemChangeMessage = WM_APP + 0x21;
// Posted when the program asks for a popup menu, which shows when it arrives.
constexpr UINT kMenuMessage = WM_APP + 0x22;

struct NativeWindow {
  WindowId id;
  HWND hwnd = nullptr;
  WindowSettings settings;
  Styles styles;
  bool layered = false;
  bool tracking_leave = false;
  PrimaryPress press;
  TypedText typed;
  Surface surface;
  WindowRegion region{false};
  win32::UniqueIcon icon;
};

}  // namespace

struct Win32Host::Impl final : WindowBackend {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  SteadyClock clock;
  Fonts fonts{system_faces()};
  RuntimeCore* runtime = nullptr;
  win32::UniqueWindow host_window;
  std::map<WindowId, std::unique_ptr<NativeWindow>> windows;
  std::unordered_map<HWND, NativeWindow*> by_handle;
  bool composition;
  std::optional<std::string> setup_error;
  // The first window the platform refused to create, for run() to report
  // when it happened before the loop started.
  std::optional<std::string> open_failure;
  // An exception from the program, caught before it could unwind through
  // the system's frames; it ends the loop and run() reports it.
  std::optional<std::string> failure;
  // Told of that exception first.
  std::function<void(std::string_view)> report_failure;
  SystemChangeRelay system_changes{kSystemChangeMessage};
  // The popup menu asked for and not shown yet.
  struct MenuRequest {
    WindowId window;
    std::vector<MenuItem> items;
  };
  std::optional<MenuRequest> menu_request;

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
    if (!failure) {
      failure = std::string("the program failed: ") + what;
      if (report_failure) report_failure(what);
    }
    PostQuitMessage(1);
  }

  explicit Impl(bool composited) : composition(composited) {
    if (!register_window_classes(instance, &Impl::window_proc, &Impl::host_proc)) {
      setup_error = "cannot register the window classes";
    }
    host_window.reset(CreateWindowExW(0, kHostWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this));
    if (!host_window) setup_error = "cannot create the host window";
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
    // A layered window lets clicks through its clear pixels by itself.
    w->region = WindowRegion(s.transparent && !w->layered);
    const SIZE outer = outer_size(s.size, w->styles);
    const POINT at = initial_position(s.position, outer);
    NativeWindow* raw = w.get();
    windows.emplace(id, std::move(w));
    Creation creation{this, raw};
    const HWND hwnd = CreateWindowExW(raw->styles.ex_style, window_class_for(s), L"", raw->styles.style, at.x, at.y,
                                      outer.cx, outer.cy, nullptr, nullptr, instance, &creation);
    if (!hwnd) {
      if (!open_failure) open_failure = "cannot create a window (error " + std::to_string(GetLastError()) + ")";
      windows.erase(id);
      return false;
    }
    raw->hwnd = hwnd;
    by_handle[hwnd] = raw;
    if (s.transparent && !raw->layered) blend_client_area_by_alpha(hwnd);
    if (s.icon) {
      raw->icon = icon_from(*s.icon);
      if (raw->icon) {
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(raw->icon.get()));
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(raw->icon.get()));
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

  void set_shown(WindowId id, bool shown) override {
    if (auto* w = find(id)) ShowWindow(w->hwnd, shown ? SW_SHOWNOACTIVATE : SW_HIDE);
  }

  void clip(WindowId id, std::optional<Rectangle> area) override {
    if (auto* w = find(id)) w->region.set_clip(w->hwnd, area);
  }

  void present(WindowId id, const Canvas& frame) override {
    auto* w = find(id);
    if (!w || frame.empty() || !w->surface.fill(frame)) return;
    w->region.frame_presented(w->hwnd, frame);
    if (w->layered) {
      w->surface.show_layered(w->hwnd);
    } else {
      InvalidateRect(w->hwnd, nullptr, FALSE);
    }
  }

  std::optional<std::int64_t> native_handle(WindowId id) const override {
    const auto* w = find(id);
    if (!w) return std::nullopt;
    return win32::from_hwnd(w->hwnd);
  }

  void exit() override { PostQuitMessage(0); }

  std::string clipboard_text() const override { return read_clipboard_text(host_window.get()); }

  void set_clipboard_text(const std::string& text) override { write_clipboard_text(host_window.get(), text); }

  Size drag_threshold() const override {
    // The system's drag rectangle: this far either side of the press, across and down.
    return {static_cast<float>(GetSystemMetrics(SM_CXDRAG)), static_cast<float>(GetSystemMetrics(SM_CYDRAG))};
  }

  void capture_pointer(WindowId id, bool captured) override {
    auto* w = find(id);
    if (!w) return;
    if (captured) {
      // The press took the pointer already; a drag must keep it even if
      // something released it, so a release outside the window still ends it.
      if (GetCapture() != w->hwnd) SetCapture(w->hwnd);
    } else if (!w->press.down() && GetCapture() == w->hwnd) {
      // Given back once the button is up. While it is down (Escape ended the
      // drag) the press keeps it, and the release clicks nothing.
      ReleaseCapture();
    }
  }

  void show_menu(WindowId id, const std::vector<MenuItem>& items) override {
    // Shown when the message arrives, after the runtime's round: the menu's
    // loop dispatches timers and wakes, which would run the program from
    // inside the update that asked for it.
    const bool posted = menu_request.has_value();
    menu_request = MenuRequest{id, items};
    if (!posted && !PostMessageW(host_window.get(), kMenuMessage, 0, 0)) {
      menu_request.reset();
      deliver(id, MenuClosed{});
    }
  }

  void show_requested_menu() {
    auto request = std::exchange(menu_request, std::nullopt);
    if (!request) return;
    std::optional<std::size_t> chosen;
    if (const auto* w = find(request->window)) chosen = track_popup_menu(w->hwnd, request->items);
    // Also when the window went meanwhile: the runtime then forgot the menu already.
    deliver(request->window, MenuClosed{chosen});
  }

  // --- Events -------------------------------------------------------------

  void deliver(WindowId id, WindowEventData data) {
    if (runtime) runtime->handle({id, std::move(data)});
    rearm();
  }

  void rearm() {
    if (!runtime || !host_window.get()) return;
    const auto next = runtime->next_deadline();
    if (!next) {
      KillTimer(host_window.get(), kTimerId);
      return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - clock.now()).count();
    const auto ms = static_cast<UINT>(std::clamp<long long>(wait, USER_TIMER_MINIMUM, 0x7FFFFFFF));
    SetTimer(host_window.get(), kTimerId, ms, nullptr);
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
      case WM_LBUTTONDBLCLK:
        w.press.pressed(hwnd);
        deliver(id, ButtonPressed{MouseButton::Left, msg == WM_LBUTTONDBLCLK ? 2 : 1});
        return 0;
      case WM_LBUTTONUP: {
        const bool keyboard_lost = w.press.released(hwnd);
        deliver(id, ButtonReleased{MouseButton::Left});
        if (keyboard_lost) deliver(id, FocusLost{});
        return 0;
      }
      // With CS_DBLCLKS a quick second press of these comes as a double click.
      case WM_RBUTTONDOWN:
      case WM_RBUTTONDBLCLK: deliver(id, ButtonPressed{MouseButton::Right, msg == WM_RBUTTONDBLCLK ? 2 : 1}); return 0;
      case WM_RBUTTONUP: deliver(id, ButtonReleased{MouseButton::Right}); return 0;
      case WM_MBUTTONDOWN:
      case WM_MBUTTONDBLCLK: deliver(id, ButtonPressed{MouseButton::Middle, msg == WM_MBUTTONDBLCLK ? 2 : 1}); return 0;
      case WM_MBUTTONUP: deliver(id, ButtonReleased{MouseButton::Middle}); return 0;
      case WM_CAPTURECHANGED:
        // Taken by another window mid-press: the drag ends without a click.
        if (w.press.capture_changed(hwnd, reinterpret_cast<HWND>(lp))) deliver(id, FocusLost{});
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
      case WM_CHAR:
        if (auto text = w.typed.take(static_cast<wchar_t>(wp))) deliver(id, TextEntered{std::move(*text)});
        return 0;
      case WM_SIZE:
        w.region.window_moved(hwnd);
        if (wp != SIZE_MINIMIZED) {
          deliver(id, Resized{{static_cast<float>(LOWORD(lp)), static_cast<float>(HIWORD(lp))}});
        }
        return 0;
      case WM_MOVE: {
        w.region.window_moved(hwnd);
        RECT r;
        if (GetWindowRect(hwnd, &r)) deliver(id, Moved{{static_cast<float>(r.left), static_cast<float>(r.top)}});
        return 0;
      }
      case WM_KILLFOCUS:
        if (w.press.keyboard_lost(hwnd)) deliver(id, FocusLost{});
        return 0;
      case WM_CLOSE:
        // Whether it closes is the runtime's decision (the window's attribute).
        deliver(id, CloseRequested{});
        return 0;
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: w.surface.paint(hwnd); return 0;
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
      case WM_DROPFILES: deliver(id, dropped_files(reinterpret_cast<HDROP>(wp))); return 0;
      case WM_DPICHANGED: deliver(id, scale_change(wp, lp)); return 0;
      case WM_DISPLAYCHANGE:
      case WM_DWMCOMPOSITIONCHANGED: system_changes.hear(msg, id, host_window.get()); break;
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

  // Runs f for a message of the host's window on the runtime's behalf, then
  // sets the timer for what falls due next.
  template <class F>
  static LRESULT for_runtime(HWND hwnd, F f) {
    Impl* impl = owner_of(hwnd);
    if (!impl || !impl->runtime) return 0;
    return impl->guarded([&] {
      f(*impl);
      impl->rearm();
      return LRESULT{0};
    });
  }

  static LRESULT CALLBACK host_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      SetPropW(hwnd, kHostProperty, reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    } else if (msg == WM_NCDESTROY) {
      RemovePropW(hwnd, kHostProperty);
    } else if (msg == kWakeMessage) {
      return for_runtime(hwnd, [](Impl& impl) { impl.runtime->wake(); });
    } else if (msg == kSystemChangeMessage) {
      return for_runtime(hwnd, [](Impl& impl) {
        for (auto& change : impl.system_changes.take()) impl.runtime->handle(std::move(change));
      });
    } else if (msg == kMenuMessage) {
      return for_runtime(hwnd, [](Impl& impl) { impl.show_requested_menu(); });
    } else if (msg == WM_TIMER && wp == kTimerId) {
      return for_runtime(hwnd, [](Impl& impl) { impl.runtime->fire_timers(); });
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
};

Win32Host::Win32Host(std::optional<bool> composition)
    : impl_(std::make_unique<Impl>(composition.value_or(dwm_composition()))) {}

Win32Host::~Win32Host() = default;

WindowBackend& Win32Host::backend() { return *impl_; }
const Clock& Win32Host::clock() const { return impl_->clock; }
Fonts& Win32Host::fonts() { return impl_->fonts; }

void Win32Host::attach(RuntimeCore* runtime) {
  impl_->runtime = runtime;
  impl_->rearm();
}

std::function<void()> Win32Host::wake_function() {
  // The handle, not the host: once the window is gone the post just fails.
  return [window = impl_->host_window.get()] {
    if (window) PostMessageW(window, kWakeMessage, 0, 0);
  };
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

void Win32Host::report_failures_to(std::function<void(std::string_view)> report) {
  impl_->report_failure = std::move(report);
}

std::optional<std::int64_t> Win32Host::native_handle(WindowId window) const { return impl_->native_handle(window); }

bool Win32Host::composition_enabled() const { return impl_->composition; }

}  // namespace tessaron::ui

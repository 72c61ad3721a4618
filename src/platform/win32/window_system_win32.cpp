/*
 * Answers questions about other programs' windows and changes none of them. Handles are converted
 * at the edge of each call, and most failures come back as nullopt, an empty string or zero. A
 * window can vanish between two calls, so an earlier answer, such as the list from
 * top_level_windows, is no promise that the next query succeeds.
 */
#include <windows.h>
// windows.h must come first.
#include <dwmapi.h>
#include <propsys.h>
#include <shellapi.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/win32/handles.h"
#include "platform/win32/desktop_win32.h"

namespace tessaron {

using win32::from_hwnd;
using win32::to_hwnd;

namespace {

// How long a window's thread may take to answer before it counts as busy. A
// thread the system already knows as hung is given up at once.
constexpr UINT kAnswerWaitMs = 100;

// PKEY_AppUserModel_ID, spelled out so that no GUID library is needed.
constexpr PROPERTYKEY kAppUserModelId{{0x9f4c2855, 0x9f79, 0x4B39, {0xa8, 0xd0, 0xe1, 0xd4, 0x2d, 0xe1, 0xd5, 0xf3}},
                                      5};

BOOL CALLBACK collect_window(HWND window, LPARAM list) {
  // The list pointer is the one top_level_windows passed in, valid because EnumWindows returns
  // only after the last callback.
  reinterpret_cast<std::vector<WindowHandle>*>(list)->push_back(from_hwnd(window));
  return TRUE;
}

}  // namespace

std::vector<WindowHandle> Win32WindowSystem::top_level_windows() {
  std::vector<WindowHandle> windows;
  // A failed enumeration still leaves what it gathered.
  EnumWindows(collect_window, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

bool Win32WindowSystem::is_visible(WindowHandle window) { return IsWindowVisible(to_hwnd(window)) != FALSE; }

bool Win32WindowSystem::is_minimized(WindowHandle window) { return IsIconic(to_hwnd(window)) != FALSE; }

std::uint32_t Win32WindowSystem::style(WindowHandle window) {
  // The call returns a pointer-sized value, but the style bits fit in the low 32.
  return static_cast<std::uint32_t>(GetWindowLongPtrW(to_hwnd(window), GWL_STYLE));
}

std::uint32_t Win32WindowSystem::extended_style(WindowHandle window) {
  return static_cast<std::uint32_t>(GetWindowLongPtrW(to_hwnd(window), GWL_EXSTYLE));
}

std::optional<std::uint32_t> Win32WindowSystem::cloaked(WindowHandle window) {
  // A value of 0 means not cloaked, while nullopt means that the window manager could not say.
  DWORD value = 0;
  if (FAILED(DwmGetWindowAttribute(to_hwnd(window), DWMWA_CLOAKED, &value, sizeof(value)))) return std::nullopt;
  return value;
}

std::optional<WindowHandle> Win32WindowSystem::owner(WindowHandle window) {
  const HWND owner = GetWindow(to_hwnd(window), GW_OWNER);
  if (!owner) return std::nullopt;
  return from_hwnd(owner);
}

ProcessId Win32WindowSystem::process_id(WindowHandle window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(to_hwnd(window), &pid);
  return pid;
}

std::u16string Win32WindowSystem::title(WindowHandle window, std::size_t capacity) {
  // Keeps `capacity - 1` below from wrapping around.
  if (capacity == 0) return {};
  std::vector<wchar_t> buffer(capacity, L'\0');
  // GetWindowTextW would send WM_GETTEXT to a window of this process and wait
  // for its thread; the stored title needs no answer from anyone.
  const int length = InternalGetWindowText(to_hwnd(window), buffer.data(), static_cast<int>(capacity));
  if (length <= 0) return {};
  // The capacity includes the terminator, so 256 yields at most 255 units. A longer title is cut.
  return std::u16string(buffer.begin(), buffer.begin() + std::min<std::size_t>(length, capacity - 1));
}

// WM_NULL asks for nothing, so a reply shows only that the window's thread is handling messages.
// The caller may be held up for the whole wait, and SMTO_BLOCK keeps its thread from processing
// other requests meanwhile.
bool Win32WindowSystem::answers_messages(WindowHandle window) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(to_hwnd(window), WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerWaitMs, &ignored) !=
         0;
}

std::optional<Rect> Win32WindowSystem::window_rect(WindowHandle window) {
  RECT r{};
  if (!GetWindowRect(to_hwnd(window), &r)) return std::nullopt;
  return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::optional<Rect> Win32WindowSystem::restored_rect(WindowHandle window) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (!GetWindowPlacement(to_hwnd(window), &placement)) return std::nullopt;
  // The normal position is kept while a window is minimized or maximized, when window_rect gives
  // its current place instead.
  const RECT& r = placement.rcNormalPosition;
  return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::optional<WindowHandle> Win32WindowSystem::foreground_window() {
  const HWND window = GetForegroundWindow();
  if (!window) return std::nullopt;
  return from_hwnd(window);
}

bool Win32WindowSystem::is_desktop(WindowHandle window) {
  const HWND hwnd = to_hwnd(window);
  if (hwnd == GetDesktopWindow() || hwnd == GetShellWindow()) return true;
  // Room for 15 characters and the terminator. A longer class name is cut to 15, which cannot
  // match either of the 7-letter names below by accident.
  wchar_t name[16] = {};
  const int length = GetClassNameW(hwnd, name, 16);
  const std::wstring_view window_class(name, length > 0 ? static_cast<std::size_t>(length) : 0);
  return window_class == L"Progman" || window_class == L"WorkerW";
}

ProcessId Win32WindowSystem::current_process_id() { return GetCurrentProcessId(); }

std::optional<ProcessId> Win32WindowSystem::core_window_process(WindowHandle frame) {
  // Looks only at direct children of the frame. The core window can belong to another process than
  // the frame around it, which is why its own process id is asked for.
  const HWND core = FindWindowExW(to_hwnd(frame), nullptr, L"Windows.UI.Core.CoreWindow", nullptr);
  if (!core) return std::nullopt;
  DWORD pid = 0;
  GetWindowThreadProcessId(core, &pid);
  if (pid == 0) return std::nullopt;
  return pid;
}

std::optional<std::u16string> Win32WindowSystem::app_id(WindowHandle window) {
  IPropertyStore* store = nullptr;
  if (FAILED(SHGetPropertyStoreForWindow(to_hwnd(window), IID_IPropertyStore, reinterpret_cast<void**>(&store))) ||
      !store) {
    return std::nullopt;
  }
  // From here on there is a single way out, so the value is cleared and the store released
  // whatever GetValue returns.
  std::optional<std::u16string> id;
  PROPVARIANT value;
  PropVariantInit(&value);
  // The type is checked before the string member is read, since PROPVARIANT is a union. An empty
  // string counts as no id.
  if (SUCCEEDED(store->GetValue(kAppUserModelId, &value)) && value.vt == VT_LPWSTR && value.pwszVal &&
      value.pwszVal[0] != L'\0') {
    id = std::u16string(reinterpret_cast<const char16_t*>(value.pwszVal));
  }
  // Frees the string that pwszVal points to, so the copy into `id` has to come first.
  PropVariantClear(&value);
  store->Release();
  return id;
}

}  // namespace tessaron

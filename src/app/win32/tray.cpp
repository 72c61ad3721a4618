#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <thread>

#include "app/win32/thread_name.h"
#include "app/win32/tray.h"
#include "config/problems.h"
#include "core/log.h"
#include "core/records.h"
#include "core/os.h"
#include "core/win32/handles.h"
#include "platform/desktop_text.h"

namespace tessaron {
namespace {

static_assert(sizeof(WNDCLASSEXW) == 80 || sizeof(void*) == 4, "WNDCLASSEXW as the system expects it");
static_assert(sizeof(NOTIFYICONDATAW) == 976 || sizeof(void*) == 4, "the full NOTIFYICONDATAW record");

constexpr wchar_t kTrayClass[] = L"TessaronTray";
constexpr UINT kIconId = 1;

// Per-thread state of the tray thread; the window procedure runs only there.
struct TrayThreadState {
  Sender<TrayCommand> commands;
  TrayMenuState menu;
};
thread_local TrayThreadState* tray_thread = nullptr;

// An icon loaded from a file is ours to destroy; the shared system icon is not.
struct TrayIcon {
  win32::UniqueIcon owned;
  HICON shown = nullptr;
};

void show_menu(HWND hwnd, const TrayMenuState& state) {
  const win32::UniqueMenu menu(CreatePopupMenu());
  if (!menu) return;
  for (const auto& item : state.items()) {
    if (item.separator) {
      AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    } else {
      const std::wstring text(item.text.begin(), item.text.end());
      AppendMenuW(menu.get(), MF_STRING | (item.checked ? MF_CHECKED : 0), item.id, text.c_str());
    }
  }
  // The menu closes when the user clicks elsewhere only if its owner is in the foreground.
  SetForegroundWindow(hwnd);
  POINT cursor{};
  GetCursorPos(&cursor);
  TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, hwnd, nullptr);
  PostMessageW(hwnd, WM_NULL, 0, 0);
}

LRESULT CALLBACK tray_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kTrayCallbackMessage: {
      // Classic notification scheme: lParam carries the mouse message.
      const auto mouse = LOWORD(lparam);
      if ((mouse == WM_RBUTTONDOWN || mouse == WM_RBUTTONUP) && tray_thread != nullptr)
        show_menu(hwnd, tray_thread->menu);
      return 0;
    }
    case WM_COMMAND:
      if (tray_thread != nullptr) {
        if (const auto command = tray_thread->menu.choose(LOWORD(wparam))) tray_thread->commands.send(*command);
      }
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

void load_tray_icon(const std::optional<std::filesystem::path>& icon_file, TrayIcon& icon) {
  std::error_code error;
  if (icon_file && std::filesystem::exists(*icon_file, error)) {
    icon.owned.reset(static_cast<HICON>(
        LoadImageW(nullptr, icon_file->c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE | LR_DEFAULTSIZE)));
  }
  icon.shown = icon.owned ? icon.owned.get() : LoadIconW(nullptr, IDI_APPLICATION);
}

template <std::size_t N>
void copy_utf16(wchar_t (&target)[N], const std::string& utf8) {
  const auto wide = utf16_from_utf8(utf8);
  const auto length = std::min(wide.size(), N - 1);
  std::copy_n(wide.begin(), length, target);
  target[length] = L'\0';
}

// Once, right after the icon is added; the notification area shows it beside the icon.
void show_problem_balloon(HWND window, const std::vector<FileProblem>& problems) {
  NOTIFYICONDATAW balloon{};
  balloon.cbSize = sizeof(balloon);
  balloon.hWnd = window;
  balloon.uID = kIconId;
  balloon.uFlags = NIF_INFO;
  balloon.dwInfoFlags = NIIF_WARNING;
  const auto text = balloon_text(problems);
  copy_utf16(balloon.szInfo, text);
  copy_utf16(balloon.szInfoTitle, balloon_title(problems));
  if (Shell_NotifyIconW(NIM_MODIFY, &balloon)) {
    log::info(log::kCore, "Tray balloon shown", {{"text", text}});
  } else {
    log::warn(log::kCore, "Failed to show the tray balloon", {{"error", static_cast<std::uint64_t>(GetLastError())}});
  }
}

void run_tray_thread(Sender<TrayCommand> commands, Sender<WindowHandle> report,
                     std::optional<std::filesystem::path> icon_file, std::vector<FileProblem> problems) {
  win32::name_this_thread(L"tessaron-tray");
  TrayThreadState state{std::move(commands), {}};
  tray_thread = &state;

  WNDCLASSEXW tray_class{};
  tray_class.cbSize = sizeof(tray_class);
  tray_class.lpfnWndProc = tray_procedure;
  tray_class.lpszClassName = kTrayClass;
  RegisterClassExW(&tray_class);  // a failure shows up as a failed creation

  const win32::UniqueWindow window(
      CreateWindowExW(0, kTrayClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
  if (!window) {
    if (!problems.empty()) log::warn(log::kCore, "Failed to show the tray balloon: there is no tray window");
    report.send(0);
    tray_thread = nullptr;
    return;
  }

  TrayIcon icon;
  load_tray_icon(icon_file, icon);
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window.get();
  data.uID = kIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = icon.shown;
  wcscpy_s(data.szTip, L"Tessaron");
  Shell_NotifyIconW(NIM_ADD, &data);

  NOTIFYICONDATAW version{};
  version.cbSize = sizeof(version);
  version.hWnd = window.get();
  version.uID = kIconId;
  version.uVersion = 0;  // classic scheme
  Shell_NotifyIconW(NIM_SETVERSION, &version);

  report.send(win32::from_hwnd(window.get()));
  // After the report, so a slow notification area never holds up the worker.
  if (!problems.empty()) show_problem_balloon(window.get(), problems);

  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  NOTIFYICONDATAW removal{};
  removal.cbSize = sizeof(removal);
  removal.hWnd = window.get();
  removal.uID = kIconId;
  Shell_NotifyIconW(NIM_DELETE, &removal);
  tray_thread = nullptr;
}

}  // namespace

std::optional<Receiver<TrayCommand>> start_tray(const std::optional<std::filesystem::path>& icon_file,
                                                const std::vector<FileProblem>& problems) {
  auto [commands, receiver] = make_channel<TrayCommand>();
  auto [report, reported] = make_channel<WindowHandle>();
  try {
    std::thread(run_tray_thread, std::move(commands), std::move(report), icon_file, problems).detach();
  } catch (const std::system_error&) {
    if (!problems.empty()) log::warn(log::kCore, "Failed to show the tray balloon: the tray did not start");
    return std::nullopt;
  }
  for (;;) {
    auto received = reported.receive_for(std::chrono::seconds(1));
    if (received.status == ReceiveStatus::Item) {
      if (*received.item == 0) return std::nullopt;
      return std::move(receiver);
    }
    if (received.status == ReceiveStatus::Disconnected) return std::nullopt;
  }
}

std::optional<Receiver<TrayCommand>> start_tray(const std::vector<FileProblem>& problems) {
  const auto exe = executable_path();
  std::optional<std::filesystem::path> icon_file;
  if (exe) icon_file = exe->parent_path() / "icon.ico";
  return start_tray(icon_file, problems);
}

}  // namespace tessaron

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "app/win32/thread_name.h"
#include "app/win32/tray.h"
#include "app/win32/tray_icon.h"
#include "config/problems.h"
#include "core/log.h"
#include "core/os.h"
#include "core/records.h"
#include "core/win32/handles.h"
#include "crash/win32/crash_handler.h"
#include "platform/desktop_text.h"

namespace tessaron {
namespace {

static_assert(sizeof(WNDCLASSEXW) == 80 || sizeof(void*) == 4, "WNDCLASSEXW as the system expects it");
static_assert(sizeof(NOTIFYICONDATAW) == 976 || sizeof(void*) == 4, "the full NOTIFYICONDATAW record");

constexpr wchar_t kTrayClass[] = L"TessaronTray";
constexpr UINT kIconId = 1;
// Posted to the tray window by each send of a balloon, from the sending thread.
constexpr UINT kTrayBalloonMessage = WM_APP + 2;
static_assert(kTrayBalloonMessage != kTrayCallbackMessage);
// How long the end of the process waits for the tray's thread to remove the icon.
constexpr UINT kEndTrayTimeoutMs = 5000;
// At sign-in the shell may not take icons yet: the first add is tried again
// this often, this many times. A shell that starts later says so with
// "TaskbarCreated".
constexpr UINT_PTR kAddAgainTimer = 1;
constexpr UINT kAddAgainIntervalMs = 2000;
constexpr int kAddAgainTries = 10;
// How long the end of the session waits for the worker to save the groups:
// Windows lets a program hold the end of the session about this long before
// it offers to end the program.
constexpr auto kSessionSaveWait = std::chrono::seconds(5);

static_assert(kRightButtonUp == WM_RBUTTONUP, "the tray menu's notification is the system's");

// Per-thread state of the tray thread; the window procedure runs only there.
struct TrayThreadState {
  Sender<TrayCommand> commands;
  ShelfShown shelf_shown;
  std::optional<Receiver<TrayBalloon>> balloons;
  // What the icon was added with, to add it again after the shell restarts.
  NOTIFYICONDATAW icon{};
  // The shell's broadcast when it starts; 0 when it could not be registered.
  UINT taskbar_created = 0;
  // Whether the icon is in the notification area, and how many more times
  // the timer tries to add it.
  bool icon_added = false;
  int add_tries_left = kAddAgainTries;
  SessionEnd session_end;
};
thread_local TrayThreadState* tray_thread = nullptr;

// The icon with its tooltip, in the classic notification scheme.
bool add_icon(const NOTIFYICONDATAW& icon) {
  NOTIFYICONDATAW data = icon;
  if (!Shell_NotifyIconW(NIM_ADD, &data)) return false;
  NOTIFYICONDATAW version{};
  version.cbSize = sizeof(version);
  version.hWnd = icon.hWnd;
  version.uID = icon.uID;
  version.uVersion = 0;  // classic scheme
  Shell_NotifyIconW(NIM_SETVERSION, &version);
  return true;
}

void remove_icon(HWND window) {
  NOTIFYICONDATAW removal{};
  removal.cbSize = sizeof(removal);
  removal.hWnd = window;
  removal.uID = kIconId;
  Shell_NotifyIconW(NIM_DELETE, &removal);
}

void show_menu(HWND hwnd, const std::vector<TrayMenuItem>& items) {
  const win32::UniqueMenu menu(CreatePopupMenu());
  if (!menu) return;
  for (const auto& item : items) {
    if (item.separator) {
      AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    } else {
      const std::wstring text(item.text.begin(), item.text.end());
      AppendMenuW(menu.get(), MF_STRING | (item.checked ? MF_CHECKED : 0), item.id, text.c_str());
    }
  }
  // The menu closes when the user clicks elsewhere only if its owner is in
  // the foreground, which a message-only window can never be.
  SetForegroundWindow(hwnd);
  POINT cursor{};
  GetCursorPos(&cursor);
  TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, hwnd, nullptr);
  PostMessageW(hwnd, WM_NULL, 0, 0);
}

// Shows the balloons sent since the last look, oldest first.
void show_waiting_balloons(HWND window);

// The first add, and each of its retries by the timer.
void try_adding_icon(HWND window, TrayThreadState& state) {
  const int tries = kAddAgainTries - state.add_tries_left + 1;
  state.icon_added = add_icon(state.icon);
  if (state.icon_added) {
    KillTimer(window, kAddAgainTimer);
    if (tries > 1) log::info(log::kCore, "Tray icon added", {{"tries", tries}});
    return;
  }
  if (state.add_tries_left == 0) {
    KillTimer(window, kAddAgainTimer);
    log::warn(log::kCore, "Gave up adding the tray icon until the shell announces itself");
    return;
  }
  if (tries == 1) {
    log::warn(log::kCore, "Failed to add the tray icon; trying again",
              {{"error", static_cast<std::uint64_t>(GetLastError())}});
    SetTimer(window, kAddAgainTimer, kAddAgainIntervalMs, nullptr);
  }
  --state.add_tries_left;
}

// Log-off or shutdown: the worker saves the groups (waited for, within
// kSessionSaveWait), then the program's own last steps, then the icon goes.
// The system ends the process once this returns.
void end_session(HWND window, TrayThreadState& state) {
  log::info(log::kCore, "Session ending");
  state.commands.send(TrayCommand::EndSession);
  if (state.session_end.saved) {
    const auto answer = state.session_end.saved->receive_for(kSessionSaveWait);
    if (answer.status != ReceiveStatus::Item) log::warn(log::kCore, "The worker did not save the groups in time");
  }
  if (state.session_end.last_steps) state.session_end.last_steps();
  KillTimer(window, kAddAgainTimer);
  remove_icon(window);
  state.icon_added = false;
  log::info(log::kCore, "Tray icon removed at the end of the session");
}

LRESULT CALLBACK tray_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (tray_thread != nullptr && tray_thread->taskbar_created != 0 && message == tray_thread->taskbar_created) {
    // A new shell (after a crash or an update) starts with an empty tray.
    KillTimer(hwnd, kAddAgainTimer);
    tray_thread->icon_added = add_icon(tray_thread->icon);
    if (tray_thread->icon_added) {
      log::info(log::kCore, "Tray icon added again after the shell restarted");
    } else {
      log::warn(log::kCore, "Failed to add the tray icon again after the shell restarted",
                {{"error", static_cast<std::uint64_t>(GetLastError())}});
    }
    return 0;
  }
  switch (message) {
    case kTrayCallbackMessage:
      // Classic notification scheme: lParam carries the mouse message.
      if (tray_thread != nullptr && opens_tray_menu(LOWORD(lparam))) {
        const bool shown = !tray_thread->shelf_shown || tray_thread->shelf_shown();
        show_menu(hwnd, tray_menu_items(shown));
      }
      return 0;
    case kTrayBalloonMessage: show_waiting_balloons(hwnd); return 0;
    case WM_TIMER:
      if (wparam == kAddAgainTimer && tray_thread != nullptr && !tray_thread->icon_added) {
        try_adding_icon(hwnd, *tray_thread);
      }
      return 0;
    // The session may end; nothing here stands in its way.
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
      if (wparam != FALSE && tray_thread != nullptr) end_session(hwnd, *tray_thread);
      return 0;
    case WM_COMMAND:
      if (tray_thread != nullptr) {
        if (const auto command = tray_command(LOWORD(wparam))) tray_thread->commands.send(*command);
      }
      return 0;
    case WM_DESTROY:
      remove_icon(hwnd);
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

template <std::size_t N>
void copy_utf16(wchar_t (&target)[N], const std::string& utf8) {
  const auto wide = utf16_from_utf8(utf8);
  const auto length = std::min(wide.size(), N - 1);
  std::copy_n(wide.begin(), length, target);
  target[length] = L'\0';
}

// The notification area shows it beside the icon; a newer one replaces it.
void show_balloon(HWND window, const std::string& title, const std::string& text) {
  NOTIFYICONDATAW balloon{};
  balloon.cbSize = sizeof(balloon);
  balloon.hWnd = window;
  balloon.uID = kIconId;
  balloon.uFlags = NIF_INFO;
  balloon.dwInfoFlags = NIIF_WARNING;
  copy_utf16(balloon.szInfo, text);
  copy_utf16(balloon.szInfoTitle, title);
  if (Shell_NotifyIconW(NIM_MODIFY, &balloon)) {
    log::info(log::kCore, "Tray balloon shown", {{"text", text}});
  } else {
    log::warn(log::kCore, "Failed to show the tray balloon", {{"error", static_cast<std::uint64_t>(GetLastError())}});
  }
}

void show_waiting_balloons(HWND window) {
  if (tray_thread == nullptr || !tray_thread->balloons) return;
  for (auto received = tray_thread->balloons->try_receive(); received.status == ReceiveStatus::Item;
       received = tray_thread->balloons->try_receive()) {
    show_balloon(window, received.item->title, received.item->text);
  }
}

void run_tray_thread(Sender<TrayCommand> commands, Sender<WindowHandle> report,
                     std::optional<std::filesystem::path> icon_file, std::vector<FileProblem> problems,
                     ShelfShown shelf_shown, std::optional<Receiver<TrayBalloon>> balloons, SessionEnd session_end) {
  win32::name_this_thread(L"tessaron-tray");
  crash::thread_started(crash::ThreadRole::Tray);
  TrayThreadState state{.commands = std::move(commands),
                        .shelf_shown = std::move(shelf_shown),
                        .balloons = std::move(balloons),
                        .session_end = std::move(session_end)};
  state.taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  tray_thread = &state;

  WNDCLASSEXW tray_class{};
  tray_class.cbSize = sizeof(tray_class);
  tray_class.lpfnWndProc = tray_procedure;
  tray_class.hInstance = GetModuleHandleW(nullptr);
  tray_class.lpszClassName = kTrayClass;
  RegisterClassExW(&tray_class);  // a failure shows up as a failed creation

  // Top-level, since broadcasts pass message-only windows by, and never shown:
  // a tool window, so that not even a stray show gives it a taskbar button.
  const win32::UniqueWindow window(CreateWindowExW(WS_EX_TOOLWINDOW, kTrayClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                                   nullptr, GetModuleHandleW(nullptr), nullptr));
  if (!window) {
    if (!problems.empty()) log::warn(log::kCore, "Failed to show the tray balloon: there is no tray window");
    report.send(0);
    tray_thread = nullptr;
    return;
  }
  // A program run as administrator hears the broadcast of the person's shell only when it lets it in.
  if (state.taskbar_created != 0) {
    ChangeWindowMessageFilterEx(window.get(), state.taskbar_created, MSGFLT_ALLOW, nullptr);
  }

  const TrayIcon icon = load_tray_icon(GetModuleHandleW(nullptr), icon_file);
  NOTIFYICONDATAW& data = state.icon;
  data.cbSize = sizeof(data);
  data.hWnd = window.get();
  data.uID = kIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = icon.shown;
  wcscpy_s(data.szTip, L"Tessaron");
  try_adding_icon(window.get(), state);

  report.send(win32::from_hwnd(window.get()));
  // After the report, so a slow notification area never holds up the worker.
  if (!problems.empty()) show_balloon(window.get(), balloon_title(problems), balloon_text(problems));
  // Balloons come from the worker's thread: each send posts a message here.
  // Those sent before the window existed are shown now.
  if (state.balloons) {
    state.balloons->wake_on_send([hwnd = window.get()] { PostMessageW(hwnd, kTrayBalloonMessage, 0, 0); });
    show_waiting_balloons(window.get());
  }

  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  tray_thread = nullptr;
}

}  // namespace

std::optional<Receiver<TrayCommand>> start_tray(const std::optional<std::filesystem::path>& icon_file,
                                                const std::vector<FileProblem>& problems, ShelfShown shelf_shown,
                                                std::optional<Receiver<TrayBalloon>> balloons, SessionEnd session_end) {
  auto [commands, receiver] = make_channel<TrayCommand>();
  auto [report, reported] = make_channel<WindowHandle>();
  try {
    std::thread(run_tray_thread, std::move(commands), std::move(report), icon_file, problems, std::move(shelf_shown),
                std::move(balloons), std::move(session_end))
        .detach();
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

void end_tray() {
  // Found again rather than remembered, so the tray keeps no process-wide state.
  std::vector<HWND> trays;
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, kTrayClass, nullptr)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == GetCurrentProcessId()) trays.push_back(window);
  }
  // Its WM_DESTROY removes the icon before the answer comes back; a tray
  // thread that does not answer does not hold up the end of the process.
  for (HWND tray : trays) SendMessageTimeoutW(tray, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kEndTrayTimeoutMs, nullptr);
}

std::optional<Receiver<TrayCommand>> start_tray(const std::vector<FileProblem>& problems, ShelfShown shelf_shown,
                                                std::optional<Receiver<TrayBalloon>> balloons, SessionEnd session_end) {
  const auto exe = executable_path();
  std::optional<std::filesystem::path> icon_file;
  if (exe) icon_file = exe->parent_path() / "icon.ico";
  return start_tray(icon_file, problems, std::move(shelf_shown), std::move(balloons), std::move(session_end));
}

}  // namespace tessaron

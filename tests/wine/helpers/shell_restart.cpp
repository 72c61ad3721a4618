// Plays a shell that restarts, for the end-to-end test: Wine's own tray host
// does not come back once it has ended.
//
//   shell_restart forget     removes the icon of every Tessaron tray window,
//                            as a shell that ends loses every icon
//   shell_restart announce   sends the registered "TaskbarCreated" message to
//                            every top-level window, as a new shell does
//
// Prints what it did; exit code 0 when it did it, 1 when not, 2 for a wrong command.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstring>

namespace {

int forget() {
  int forgotten = 0;
  HWND tray = nullptr;
  while ((tray = FindWindowExW(nullptr, tray, L"TessaronTray", nullptr)) != nullptr) {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof(icon);
    icon.hWnd = tray;
    icon.uID = 1;  // the tray's one icon
    if (Shell_NotifyIconW(NIM_DELETE, &icon)) ++forgotten;
  }
  std::printf("forgot %d icon(s)\n", forgotten);
  return forgotten > 0 ? 0 : 1;
}

int announce() {
  const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  if (taskbar_created == 0) return 1;
  // Returns once every top-level window has handled it; a message-only window never sees it.
  SendMessageTimeoutW(HWND_BROADCAST, taskbar_created, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  std::printf("announced TaskbarCreated (message %u)\n", taskbar_created);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "forget") == 0) return forget();
  if (argc == 2 && std::strcmp(argv[1], "announce") == 0) return announce();
  std::fprintf(stderr, "usage: shell_restart forget|announce\n");
  return 2;
}

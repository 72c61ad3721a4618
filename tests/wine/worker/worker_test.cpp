// The real worker on the real desktop, in a child process, ended by the tray's
// "Quit Tessaron" as a user would end it.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/win32/background.h"
#include "config/app_config.h"
#include "config/groups_file.h"
#include "core/files.h"
#include "core/log.h"
#include "desktop/drag_state.h"
#include "worker/worker.h"

namespace tessaron {
namespace {

using namespace std::chrono_literals;

constexpr wchar_t kChildVariable[] = L"TESSARON_WORKER_CHILD";
constexpr char kChildLog[] = "worker-child.log";

std::filesystem::path this_program() {
  wchar_t buffer[MAX_PATH * 4];
  const auto length = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
  return std::filesystem::path(std::wstring(buffer, length));
}

// The tray window of process `pid`, when it exists.
HWND tray_window_of(DWORD pid) {
  HWND after = nullptr;
  while ((after = FindWindowExW(nullptr, after, L"TessaronTray", nullptr)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(after, &owner);
    if (owner == pid) return after;
  }
  return nullptr;
}

LRESULT CALLBACK stand_in_shelf_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// In the child: a stand-in shelf window on the main thread, the worker on its
// own thread with the real desktop, until the worker ends the process.
TEST(Win32WorkerChild, RunsUntilTheTrayQuits) {
  if (GetEnvironmentVariableW(kChildVariable, nullptr, 0) == 0) GTEST_SKIP() << "runs only as the child process";
  log::init(program_dir() / kChildLog);

  WNDCLASSW shelf_class{};
  shelf_class.lpfnWndProc = stand_in_shelf_procedure;
  shelf_class.hInstance = GetModuleHandleW(nullptr);
  shelf_class.lpszClassName = L"TessaronWorkerTestShelf";
  RegisterClassW(&shelf_class);
  CreateWindowExW(WS_EX_TOOLWINDOW, L"TessaronWorkerTestShelf", L"Tessaron Shelf", WS_POPUP, 0, 0, 200, 1080, nullptr,
                  nullptr, GetModuleHandleW(nullptr), nullptr);

  auto [shelf, inbox] = make_channel<InboxMessage>();
  auto [commands, worker_commands] = make_channel<WorkerCommand>();
  auto shared = std::make_shared<SharedState>();
  AppConfig config;
  config.poll_interval_ms = 100;
  config.hotkeys = {{"next_group", "Ctrl+Alt+Down"}};
  // The worker exactly as the program starts it, on a thread of its own,
  // with groups.json beside the program (the parent removed it).
  WorkerLaunch launch{config,           {{"Writing", {"notepad.exe", "wordpad.exe"}}},
                      std::move(shelf), std::move(worker_commands),
                      shared,           std::make_shared<DragState>(drag_settings(config, {0, 0, 1920, 1080}))};
  launch.groups_file.emplace(program_dir(), GroupsOnDisk{});
  std::thread(run_background_worker, std::move(launch)).detach();

  // The shelf's thread: its window answers the worker.
  SetTimer(nullptr, 0, 30000, nullptr);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  ADD_FAILURE() << "the worker did not end the process";
  (void)inbox;
  (void)commands;
}

TEST(Win32Worker, TrayQuitSavesTheGroupsAndEndsTheProcessWithZero) {
  const auto directory = program_dir();
  std::filesystem::remove(directory / "groups.json");
  std::filesystem::remove(directory / kChildLog);

  std::wstring command_line = L"\"" + this_program().wstring() + L"\" --gtest_filter=Win32WorkerChild.*";
  SetEnvironmentVariableW(kChildVariable, L"1");
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION child{};
  const BOOL started =
      CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
  SetEnvironmentVariableW(kChildVariable, nullptr);
  ASSERT_TRUE(started);

  HWND tray = nullptr;
  for (int i = 0; i < 300 && tray == nullptr; ++i) {
    std::this_thread::sleep_for(50ms);
    tray = tray_window_of(child.dwProcessId);
  }
  ASSERT_NE(tray, nullptr) << "the child's tray window did not appear";
  // Let the worker find the shelf and poll more than eight times.
  std::this_thread::sleep_for(2500ms);
  PostMessageW(tray, WM_COMMAND, 1003, 0);

  const auto waited = WaitForSingleObject(child.hProcess, 20000);
  DWORD exit_code = 1234;
  GetExitCodeProcess(child.hProcess, &exit_code);
  if (waited != WAIT_OBJECT_0) TerminateProcess(child.hProcess, 99);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  ASSERT_EQ(waited, WAIT_OBJECT_0);
  EXPECT_EQ(exit_code, 0u);

  const auto groups = load_groups_from(directory, std::cerr);
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(groups[0], (PersistedGroup{"Writing", {"notepad.exe", "wordpad.exe"}}));

  const auto log_text = read_utf8_file(directory / kChildLog).value_or("");
  for (const char* line :
       {" INFO tessaron: Initial groups built groups=", " INFO tessaron: Hotkeys registered registered=1",
        " INFO tessaron: Found shelf HWND for DWM thumbnails hwnd=", " INFO tessaron: [capture] captured=",
        " INFO tessaron: [update] sending ", " INFO tessaron: Saving groups before shutdown"}) {
    EXPECT_NE(log_text.find(line), std::string::npos) << line << "\n" << log_text;
  }
  EXPECT_EQ(log_text.find("Failed to save groups"), std::string::npos);
  std::filesystem::remove(directory / "groups.json");
}

}  // namespace
}  // namespace tessaron

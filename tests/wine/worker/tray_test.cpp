// The tray thread, its hidden window and its menu, against the real system.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/win32/tray.h"
#include "config/problems.h"
#include "core/log.h"
#include "core/win32/handles.h"

namespace tessaron {
namespace {

using namespace std::chrono_literals;

HWND find_tray_window() { return FindWindowW(L"TessaronTray", nullptr); }

std::optional<TrayCommand> next_command(Receiver<TrayCommand>& commands) {
  auto received = commands.receive_for(5s);
  if (received.status != ReceiveStatus::Item) return std::nullopt;
  return *received.item;
}

// Ends the tray's message loop the way the system would: its window is destroyed.
void close_tray(Receiver<TrayCommand>& commands) {
  if (HWND tray = find_tray_window()) PostMessageW(tray, WM_CLOSE, 0, 0);
  for (int i = 0; i < 50 && commands.receive_for(100ms).status != ReceiveStatus::Disconnected; ++i) {
  }
}

bool icon_present(HWND tray) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = tray;
  data.uID = 1;
  data.uFlags = NIF_TIP;
  wcscpy_s(data.szTip, L"Tessaron");
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// The colours of a 24 x 24 square of the screen, the size of a small icon
// with its border. The alpha byte of a screen read means nothing.
std::set<std::uint32_t> screen_colours(POINT top_left) {
  constexpr int kSide = 24;
  const win32::UniqueScreenDc screen(GetDC(nullptr));
  const win32::UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
  const win32::UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), kSide, kSide));
  {
    const win32::ScopedSelection selected(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, kSide, kSide, screen.get(), top_left.x, top_left.y, SRCCOPY);
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kSide;
  info.bmiHeader.biHeight = -kSide;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(kSide * kSide);
  GetDIBits(memory.get(), bitmap.get(), 0, kSide, pixels.data(), &info, DIB_RGB_COLORS);
  std::set<std::uint32_t> colours;
  for (const auto pixel : pixels) colours.insert(pixel & 0xFFFFFFu);
  return colours;
}

// How many colours the notification area shows at its first icon that the
// bare desktop does not: none while that icon has no picture (explorer then
// leaves the slot as it is). Wine's explorer keeps the icons in a "Wine System
// Tray" window of its own, the first at its client origin. Waits for explorer
// to show the window and paint the icon.
std::size_t tray_icon_colours() {
  const auto desktop = screen_colours({1800, 1000});  // a corner no window covers
  std::size_t found = 0;
  for (int i = 0; i < 100 && found <= 1; ++i) {
    std::this_thread::sleep_for(50ms);
    HWND area = FindWindowW(nullptr, L"Wine System Tray");
    if (area == nullptr || !IsWindowVisible(area)) continue;
    POINT origin{0, 0};
    ClientToScreen(area, &origin);
    found = 0;
    for (const auto colour : screen_colours(origin)) found += desktop.count(colour) == 0 ? 1 : 0;
  }
  return found;
}

HWND wait_for_popup_menu() {
  for (int i = 0; i < 100; ++i) {
    if (HWND menu = FindWindowW(L"#32768", nullptr); menu != nullptr && IsWindowVisible(menu)) return menu;
    std::this_thread::sleep_for(20ms);
  }
  return nullptr;
}

std::wstring item_text(HMENU menu, UINT position) {
  wchar_t text[64] = {};
  GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
  return text;
}

TEST(Win32Tray, MenuCommandsArriveOnTheChannel) {
  auto commands = start_tray(std::nullopt);
  ASSERT_TRUE(commands.has_value());
  HWND tray = find_tray_window();
  ASSERT_NE(tray, nullptr);

  PostMessageW(tray, WM_COMMAND, 1001, 0);
  EXPECT_EQ(next_command(*commands), TrayCommand::ToggleShelf);
  PostMessageW(tray, WM_COMMAND, 1002, 0);
  EXPECT_EQ(next_command(*commands), TrayCommand::OpenConfig);
  PostMessageW(tray, WM_COMMAND, 4711, 0);  // not ours: nothing
  PostMessageW(tray, WM_COMMAND, 1003, 0);
  EXPECT_EQ(next_command(*commands), TrayCommand::Quit);
  EXPECT_EQ(commands->try_receive().status, ReceiveStatus::Empty);
  close_tray(*commands);
}

TEST(Win32Tray, IconIsRemovedWhenTheLoopEnds) {
  auto commands = start_tray(std::nullopt);
  ASSERT_TRUE(commands.has_value());
  HWND tray = find_tray_window();
  ASSERT_NE(tray, nullptr);
  EXPECT_TRUE(icon_present(tray));
  PostMessageW(tray, WM_CLOSE, 0, 0);
  // The thread ends and drops its sender.
  ReceiveStatus status = ReceiveStatus::Empty;
  for (int i = 0; i < 50 && status != ReceiveStatus::Disconnected; ++i) status = commands->receive_for(100ms).status;
  EXPECT_EQ(status, ReceiveStatus::Disconnected);
  EXPECT_FALSE(IsWindow(tray));
  EXPECT_FALSE(icon_present(tray));
  EXPECT_EQ(find_tray_window(), nullptr);
}

TEST(Win32Tray, StartUpProblemsAreShownOnceInABalloon) {
  FileProblem problem;
  problem.file = "config.toml";
  problem.line = 2;
  problem.column = 15;
  problem.description = "expected a number";
  problem.outcome = "Using the defaults.";
  const std::vector<FileProblem> problems = {problem, problem};
  log::Capture log;
  auto commands = start_tray(std::nullopt, problems);
  ASSERT_TRUE(commands.has_value());
  close_tray(*commands);
  EXPECT_EQ(log.messages(), std::vector<std::string>{"tessaron: Tray balloon shown text=" + balloon_text(problems)});
}

// The worker's notes (a kept copy of groups.json, a failed write) reach the
// tray's thread on a channel; one sent before the tray was there is not lost.
TEST(Win32Tray, BalloonsSentOnTheChannelAreShownAsTheyArrive) {
  auto [balloons, balloon_inbox] = make_channel<TrayBalloon>();
  balloons.send({"Tessaron kept a copy of groups.json", "sent before the tray started"});
  log::Capture log;
  auto commands = start_tray(std::nullopt, {}, {}, std::move(balloon_inbox));
  ASSERT_TRUE(commands.has_value());
  balloons.send({"Tessaron could not save the groups", "sent while it runs"});
  for (int i = 0; i < 250 && log.messages().size() < 2; ++i) std::this_thread::sleep_for(20ms);
  close_tray(*commands);
  EXPECT_EQ(log.messages(), (std::vector<std::string>{"tessaron: Tray balloon shown text=sent before the tray started",
                                                      "tessaron: Tray balloon shown text=sent while it runs"}));
}

TEST(Win32Tray, NoProblemsNoBalloon) {
  log::Capture log;
  auto commands = start_tray(std::nullopt);
  ASSERT_TRUE(commands.has_value());
  close_tray(*commands);
  EXPECT_TRUE(log.messages().empty());
}

TEST(Win32Tray, UnreadableIconFileFallsBackToTheDefaultIcon) {
  char module[MAX_PATH];
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  const auto bogus = std::filesystem::path(module).parent_path() / "not-an-icon.ico";
  std::ofstream(bogus) << "plain text";
  auto commands = start_tray(bogus);
  ASSERT_TRUE(commands.has_value());
  EXPECT_TRUE(icon_present(find_tray_window()));
  // An icon without a picture would be there too, as an empty slot.
  EXPECT_GT(tray_icon_colours(), 1u);
  close_tray(*commands);
  std::filesystem::remove(bogus);
}

// Dismisses a shown menu as a click elsewhere would.
void dismiss_menu(HWND tray, HWND popup) {
  PostMessageW(tray, WM_CANCELMODE, 0, 0);
  for (int i = 0; i < 100 && IsWindowVisible(popup); ++i) std::this_thread::sleep_for(20ms);
}

TEST(Win32Tray, RightClickShowsTheMenuWithTheToggleCheckedWhileTheShelfIsShown) {
  std::atomic<bool> shelf_shown{true};
  auto commands = start_tray(std::nullopt, {}, [&] { return shelf_shown.load(); });
  ASSERT_TRUE(commands.has_value());
  HWND tray = find_tray_window();
  ASSERT_NE(tray, nullptr);

  const auto inspect = [&](bool expect_checked) {
    PostMessageW(tray, kTrayCallbackMessage, 1, WM_RBUTTONUP);
    HWND popup = wait_for_popup_menu();
    ASSERT_NE(popup, nullptr);
    auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_EQ(item_text(menu, 0), L"Toggle Shelf");
    EXPECT_EQ(GetMenuItemID(menu, 0), 1001u);
    EXPECT_EQ((GetMenuState(menu, 1001, MF_BYCOMMAND) & MF_CHECKED) != 0, expect_checked);
    EXPECT_NE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    EXPECT_EQ(item_text(menu, 2), L"Open Config");
    EXPECT_EQ(GetMenuItemID(menu, 2), 1002u);
    EXPECT_NE(GetMenuState(menu, 3, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    EXPECT_EQ(item_text(menu, 4), L"Quit Tessaron");
    EXPECT_EQ(GetMenuItemID(menu, 4), 1003u);
    dismiss_menu(tray, popup);
  };
  inspect(true);
  // The mark is the shelf's: choosing the item alone does not change it.
  PostMessageW(tray, WM_COMMAND, 1001, 0);
  EXPECT_EQ(next_command(*commands), TrayCommand::ToggleShelf);
  inspect(true);
  shelf_shown = false;  // put away, by the hotkey say
  inspect(false);

  // A left click shows nothing.
  PostMessageW(tray, kTrayCallbackMessage, 1, WM_LBUTTONUP);
  std::this_thread::sleep_for(200ms);
  HWND popup = FindWindowW(L"#32768", nullptr);
  EXPECT_TRUE(popup == nullptr || !IsWindowVisible(popup));
  close_tray(*commands);
}

TEST(Win32Tray, TheMenuWaitsForTheRightButtonsRelease) {
  auto commands = start_tray(std::nullopt);
  ASSERT_TRUE(commands.has_value());
  HWND tray = find_tray_window();
  ASSERT_NE(tray, nullptr);
  // Handled by the time this returns; a menu opened on the press would hold
  // the tray's thread in its loop, and this would run into the time limit.
  DWORD_PTR answer = 0;
  EXPECT_NE(SendMessageTimeoutW(tray, kTrayCallbackMessage, 1, WM_RBUTTONDOWN, SMTO_NORMAL, 3000, &answer), 0);
  HWND popup = FindWindowW(L"#32768", nullptr);
  EXPECT_TRUE(popup == nullptr || !IsWindowVisible(popup));
  if (popup != nullptr) dismiss_menu(tray, popup);

  PostMessageW(tray, kTrayCallbackMessage, 1, WM_RBUTTONUP);
  popup = wait_for_popup_menu();
  EXPECT_NE(popup, nullptr);
  if (popup != nullptr) dismiss_menu(tray, popup);
  close_tray(*commands);
}

// A shell that restarts (after a crash or an update) has forgotten every icon
// and says so to every top-level window with its "TaskbarCreated" broadcast.
TEST(Win32Tray, TheIconComesBackWhenARestartedShellAnnouncesItself) {
  log::Capture log;
  auto commands = start_tray(std::nullopt);
  ASSERT_TRUE(commands.has_value());
  HWND tray = find_tray_window();
  ASSERT_NE(tray, nullptr);
  NOTIFYICONDATAW forgotten{};
  forgotten.cbSize = sizeof(forgotten);
  forgotten.hWnd = tray;
  forgotten.uID = 1;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &forgotten));
  ASSERT_FALSE(icon_present(tray));

  const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  ASSERT_NE(taskbar_created, 0u);
  // Returns once every top-level window has handled it.
  SendMessageTimeoutW(HWND_BROADCAST, taskbar_created, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  EXPECT_TRUE(icon_present(tray));
  EXPECT_EQ(log.messages(), std::vector<std::string>{"tessaron: Tray icon added again after the shell restarted"});

  // And its menu still works.
  PostMessageW(tray, kTrayCallbackMessage, 1, WM_RBUTTONUP);
  HWND popup = wait_for_popup_menu();
  ASSERT_NE(popup, nullptr);
  dismiss_menu(tray, popup);
  PostMessageW(tray, WM_COMMAND, 1002, 0);
  EXPECT_EQ(next_command(*commands), TrayCommand::OpenConfig);
  close_tray(*commands);
}

// The end of the session as the system announces it to every top-level
// window: the tray asks the worker to save, waits for the answer, runs the
// program's last steps and only then removes its icon.
TEST(Win32Tray, TheEndOfTheSessionSavesThenRunsTheLastStepsThenRemovesTheIcon) {
  auto [saved, saved_inbox] = make_channel<SessionSaved>();
  std::vector<std::string> steps;
  HWND tray = nullptr;
  SessionEnd session_end{.saved = std::move(saved_inbox), .last_steps = [&] {
                           steps.push_back(icon_present(tray) ? "last steps, icon there" : "last steps, no icon");
                         }};
  log::Capture log;
  auto commands = start_tray(std::nullopt, {}, {}, std::nullopt, std::move(session_end));
  ASSERT_TRUE(commands.has_value());
  tray = find_tray_window();
  ASSERT_NE(tray, nullptr);

  // Playing the worker: it answers only once asked.
  std::thread worker([&, saved = std::move(saved)]() mutable {
    if (next_command(*commands) == TrayCommand::EndSession) {
      steps.emplace_back("asked to save");
      saved.send(SessionSaved{});
    }
  });
  DWORD_PTR answer = 0;
  ASSERT_NE(SendMessageTimeoutW(tray, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &answer), 0);
  EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE)) << "the session may end";
  ASSERT_NE(SendMessageTimeoutW(tray, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &answer), 0);
  worker.join();
  EXPECT_EQ(steps, (std::vector<std::string>{"asked to save", "last steps, icon there"}));
  EXPECT_FALSE(icon_present(tray));
  EXPECT_EQ(log.messages(), (std::vector<std::string>{"tessaron: Session ending",
                                                      "tessaron: Tray icon removed at the end of the session"}));
  close_tray(*commands);
}

// WM_ENDSESSION with FALSE: another program refused, and the session goes on.
TEST(Win32Tray, ASessionThatGoesOnKeepsTheIcon) {
  bool last_steps = false;
  auto commands = start_tray(std::nullopt, {}, {}, std::nullopt, SessionEnd{.last_steps = [&] { last_steps = true; }});
  ASSERT_TRUE(commands.has_value());
  HWND tray = find_tray_window();
  DWORD_PTR answer = 0;
  ASSERT_NE(SendMessageTimeoutW(tray, WM_ENDSESSION, FALSE, 0, SMTO_NORMAL, 10000, &answer), 0);
  EXPECT_TRUE(icon_present(tray));
  EXPECT_FALSE(last_steps);
  EXPECT_EQ(commands->try_receive().status, ReceiveStatus::Empty) << "nothing asked of the worker";
  close_tray(*commands);
}

// A stand-in for a shell that does not take icons yet, as at sign-in: the
// notification calls go to the first "Shell_TrayWnd" window, and this one
// refuses them. On a thread of its own, since the tray's thread waits for
// its answers while the test's thread waits for the tray.
class ShellNotReady {
 public:
  ShellNotReady() {
    auto [report, reported] = make_channel<HWND>();
    thread_ = std::thread([report = std::move(report)]() mutable {
      WNDCLASSEXW shell_class{};
      shell_class.cbSize = sizeof(shell_class);
      shell_class.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
        if (message == WM_COPYDATA) return FALSE;
        if (message == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcW(hwnd, message, wparam, lparam);
      };
      shell_class.hInstance = GetModuleHandleW(nullptr);
      shell_class.lpszClassName = L"Shell_TrayWnd";
      RegisterClassExW(&shell_class);
      HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Shell_TrayWnd", L"", WS_POPUP, 0, 0, 0, 0,
                                    nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
      report.send(window);
      MSG message{};
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
      UnregisterClassW(L"Shell_TrayWnd", GetModuleHandleW(nullptr));
    });
    auto received = reported.receive_for(5s);
    if (received.status == ReceiveStatus::Item) window_ = *received.item;
  }
  ShellNotReady(const ShellNotReady&) = delete;
  ShellNotReady& operator=(const ShellNotReady&) = delete;
  ~ShellNotReady() { ready(); }

  // Whether the notification calls reach this window first.
  bool in_the_way() const {
    return window_ != nullptr && FindWindowExW(nullptr, nullptr, L"Shell_TrayWnd", nullptr) == window_;
  }
  // The real shell takes over.
  void ready() {
    if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
    window_ = nullptr;
    if (thread_.joinable()) thread_.join();
  }

 private:
  HWND window_ = nullptr;
  std::thread thread_;
};

TEST(Win32Tray, AnIconTheShellRefusesAtSignInIsAddedByALaterTry) {
  log::Capture log;
  ShellNotReady shell;
  ASSERT_TRUE(shell.in_the_way());
  auto commands = start_tray(std::nullopt);
  ASSERT_TRUE(commands.has_value());
  HWND tray = find_tray_window();
  ASSERT_NE(tray, nullptr);
  ASSERT_FALSE(log.messages().empty());
  EXPECT_TRUE(log.messages().front().starts_with("tessaron: Failed to add the tray icon; trying again"));
  shell.ready();
  // The retries come every two seconds; ten of them at most.
  for (int i = 0; i < 250 && !icon_present(tray); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(icon_present(tray));
  for (int i = 0; i < 50 && log.messages().size() < 2; ++i) std::this_thread::sleep_for(100ms);
  ASSERT_EQ(log.messages().size(), 2u);
  EXPECT_TRUE(log.messages()[1].starts_with("tessaron: Tray icon added tries=")) << log.messages()[1];
  close_tray(*commands);
}

// The process ends right after Quit, too soon for the tray's loop to remove the icon.
TEST(Win32Tray, EndingTheTrayRemovesTheIconBeforeItReturns) {
  auto commands = start_tray(std::nullopt);
  ASSERT_TRUE(commands.has_value());
  HWND tray = find_tray_window();
  ASSERT_NE(tray, nullptr);
  ASSERT_TRUE(icon_present(tray));
  end_tray();
  EXPECT_FALSE(icon_present(tray));
  EXPECT_FALSE(IsWindow(tray));
  close_tray(*commands);
}

}  // namespace
}  // namespace tessaron

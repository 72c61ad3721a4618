// The Win32 host against real windows under Wine: window attributes and
// titles, a click delivered by xdotool through the X server, key presses,
// close requests, and a screenshot of the virtual display.
#include <windows.h>

#include <gtest/gtest.h>

#include <stb_image.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/ui.h"
#include "ui/win32/win32_host.h"

namespace tessaron::ui {
namespace {

using namespace std::chrono_literals;

// Runs a command of the Unix host (Wine starts native programs given by a
// Z: path) and waits for it.
bool run_unix(const std::string& command) {
  std::wstring line = L"Z:\\bin\\sh -c \"";
  for (const char c : command) line.push_back(static_cast<wchar_t>(c));
  line += L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  const DWORD waited = WaitForSingleObject(pi.hProcess, 20000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return waited == WAIT_OBJECT_0;
}

std::wstring window_text(HWND hwnd) {
  wchar_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

struct Pressed {
  std::string name;
};
struct Tick {};
struct KeyEvent {
  KeyPress press;
};
struct Closed {
  WindowId id;
};
using Msg = std::variant<Pressed, Tick, KeyEvent, Closed>;

constexpr const char* kBarTitle = "Tessaron Test Bar";
constexpr const char* kNormalTitle = "Tessaron Test Window";
constexpr const char* kGlassTitle = "Tessaron Test Glass";
const Point kBarAt{200, 150};
// Overlaps the bar's lower right corner, clear of its buttons.
const Point kGlassAt{440, 240};
const Color kBarColor{0.8f, 0.1f, 0.1f, 1};
const Color kGlassColor{0.1f, 0.8f, 0.2f, 1};

ButtonStyle flat(Color c) {
  const Appearance a{c, {{}, 0, 4}, Color::white()};
  return {a, a, a, std::nullopt};
}

// The test's script runs inside the program, one step per timer tick, so the
// windows answer the X server while it runs.
struct State {
  WindowId bar;
  WindowId normal;
  WindowId glass;
  std::optional<std::int64_t> bar_handle;
  std::vector<std::string> pressed;
  std::vector<KeyPress> keys;
  std::vector<WindowId> closed;
  int tick = 0;
  int step = 0;
  int step_started = 0;
  bool composition = true;
  std::string screenshot;
  std::function<Task<Msg>(State&)> script;
};

Element<Msg> bar_view() {
  return container<Msg>(
             row<Msg>({button<Msg>(space(100, 40)).style(flat({0.2f, 0.3f, 0.8f, 1})).on_press(Pressed{"left"}),
                       button<Msg>(space(100, 40)).style(flat({0.9f, 0.8f, 0.2f, 1})).on_press(Pressed{"right"})})
                 .spacing(40))
      .padding(40)
      .width(Length::fill())
      .height(Length::fill())
      .background(kBarColor);
}

Element<Msg> glass_view() {
  // A green square in the top-left quarter; the rest is left transparent.
  return container<Msg>(container<Msg>(space(50, 50)).background(kGlassColor))
      .width(Length::fill())
      .height(Length::fill());
}

Program<State, Msg> program() {
  Program<State, Msg> p;
  p.update = [](State& s, Msg m) -> Task<Msg> {
    if (auto* press = std::get_if<Pressed>(&m)) s.pressed.push_back(press->name);
    if (auto* key = std::get_if<KeyEvent>(&m)) s.keys.push_back(key->press);
    if (auto* closed = std::get_if<Closed>(&m)) s.closed.push_back(closed->id);
    if (std::holds_alternative<Tick>(m)) {
      ++s.tick;
      return s.script(s);
    }
    return {};
  };
  p.view = [](const State& s, WindowId id) -> Element<Msg> {
    if (id == s.bar) return bar_view();
    if (id == s.glass) return glass_view();
    return container<Msg>(text("A normal window")).padding(20);
  };
  p.title = [](const State& s, WindowId id) -> std::string {
    if (id == s.bar) return kBarTitle;
    if (id == s.glass) return kGlassTitle;
    return kNormalTitle;
  };
  p.subscription = [](const State&) {
    return Subscription<Msg>::batch({every(100ms, [](Instant) { return Msg{Tick{}}; }),
                                     window_closed([](WindowId id) { return Msg{Closed{id}}; }),
                                     key_presses([](const KeyPress& k) { return std::optional<Msg>(KeyEvent{k}); })});
  };
  return p;
}

struct Boot {
  State state;
  Task<Msg> task;
};

Boot boot() {
  Boot b;
  WindowSettings bar;
  bar.position = WindowPosition::at(kBarAt);
  bar.size = {320, 120};
  bar.decorations = false;
  bar.resizable = false;
  bar.level = WindowLevel::AlwaysOnTop;
  bar.shown_in_taskbar = false;
  bar.close_on_request = false;
  auto [bar_id, open_bar] = window::open(bar);

  WindowSettings normal;
  normal.position = WindowPosition::at({200, 500});
  normal.size = {300, 200};
  auto [normal_id, open_normal] = window::open(normal);

  WindowSettings glass;
  glass.position = WindowPosition::at(kGlassAt);
  glass.size = {100, 100};
  glass.decorations = false;
  glass.transparent = true;
  glass.level = WindowLevel::AlwaysOnTop;
  glass.shown_in_taskbar = false;
  auto [glass_id, open_glass] = window::open(glass);

  b.state.bar = bar_id;
  b.state.normal = normal_id;
  b.state.glass = glass_id;
  b.task = Task<Msg>::batch({open_bar, open_normal, open_glass});
  return b;
}

TEST(Win32Host, WindowsClicksKeysCloseRequestsAndPixelsOnTheScreen) {
  Win32Host host;
  Boot b = boot();
  b.state.script = [&host](State& s) -> Task<Msg> {
    const auto next = [&s] {
      ++s.step;
      s.step_started = s.tick;
    };
    const int waited = s.tick - s.step_started;
    if (s.tick > 300) return exit();  // 30 s: give up, the checks below report what is missing
    switch (s.step) {
      case 0: {
        s.bar_handle = host.native_handle(s.bar);
        s.composition = host.composition_enabled();
        next();
        return {};
      }
      case 1:
        // Before any click raises the bar above the glass window.
        run_unix("import -window root /tmp/tessaron-wine-ui-screenshot.png");
        next();
        return {};
      case 2:
        // Click the right-hand button of the bar, in screen coordinates.
        run_unix("xdotool mousemove " + std::to_string(static_cast<int>(kBarAt.x) + 40 + 100 + 40 + 50) + " " +
                 std::to_string(static_cast<int>(kBarAt.y) + 60) + " click 1");
        next();
        return {};
      case 3:
        if (!s.pressed.empty() || waited > 50) next();
        return {};
      case 4: {
        // Keys: with the pointer over it, the bar takes the keyboard.
        run_unix("xdotool key ctrl+k && xdotool key ctrl");
        next();
        return {};
      }
      case 5:
        if (!s.keys.empty() || waited > 30) next();
        return {};
      case 6:
        // The bar ignores close requests; the normal window closes.
        PostMessageW(reinterpret_cast<HWND>(*s.bar_handle), WM_CLOSE, 0, 0);
        if (auto h = host.native_handle(s.normal)) PostMessageW(reinterpret_cast<HWND>(*h), WM_CLOSE, 0, 0);
        next();
        return {};
      case 7:
        if (!s.closed.empty() || waited > 30) next();
        return {};
      default: return exit();
    }
  };

  Runtime<State, Msg> app(host, program(), std::move(b.state), std::move(b.task));
  const State& s = app.state();

  // Before the loop runs: the windows exist with their attributes and titles.
  const HWND bar = FindWindowW(nullptr, L"Tessaron Test Bar");
  const HWND normal = FindWindowW(nullptr, L"Tessaron Test Window");
  const HWND glass = FindWindowW(nullptr, L"Tessaron Test Glass");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(host.native_handle(s.bar), static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(bar)));
  const LONG_PTR bar_style = GetWindowLongPtrW(bar, GWL_STYLE);
  const LONG_PTR bar_ex = GetWindowLongPtrW(bar, GWL_EXSTYLE);
  EXPECT_TRUE(bar_style & WS_POPUP);
  EXPECT_FALSE(bar_style & WS_CAPTION);
  EXPECT_FALSE(bar_style & WS_THICKFRAME);
  EXPECT_TRUE(bar_ex & WS_EX_TOPMOST);
  EXPECT_TRUE(bar_ex & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(bar_ex & WS_EX_APPWINDOW);
  const LONG_PTR normal_style = GetWindowLongPtrW(normal, GWL_STYLE);
  const LONG_PTR normal_ex = GetWindowLongPtrW(normal, GWL_EXSTYLE);
  EXPECT_TRUE((normal_style & WS_CAPTION) == WS_CAPTION);
  EXPECT_TRUE(normal_style & WS_THICKFRAME);
  EXPECT_FALSE(normal_ex & WS_EX_TOPMOST);
  EXPECT_TRUE(normal_ex & WS_EX_APPWINDOW);
  RECT client{};
  GetClientRect(normal, &client);
  EXPECT_EQ(client.right - client.left, 300);
  EXPECT_EQ(client.bottom - client.top, 200);
  RECT bar_rect{};
  GetWindowRect(bar, &bar_rect);
  EXPECT_EQ(bar_rect.left, 200);
  EXPECT_EQ(bar_rect.top, 150);
  EXPECT_EQ(bar_rect.right - bar_rect.left, 320);
  // Without composition (Wine) the transparent window is a layered one.
  EXPECT_EQ((GetWindowLongPtrW(glass, GWL_EXSTYLE) & WS_EX_LAYERED) != 0, !host.composition_enabled());
  EXPECT_FALSE(GetWindowLongPtrW(bar, GWL_EXSTYLE) & WS_EX_LAYERED);

  ASSERT_TRUE(host.run().ok());

  EXPECT_EQ(s.pressed, std::vector<std::string>{"right"});
  ASSERT_FALSE(s.keys.empty());
  EXPECT_TRUE(s.keys.front().modifiers.control);
  EXPECT_EQ(s.keys.front().key, Key::of_character("k"));
  for (const auto& k : s.keys) EXPECT_FALSE(k.key.is_modifier());  // the lone Control never arrives
  EXPECT_EQ(s.closed, std::vector<WindowId>{s.normal});
  EXPECT_TRUE(IsWindow(bar));
  EXPECT_FALSE(IsWindow(normal));
  EXPECT_EQ(window_text(bar), L"Tessaron Test Bar");

  // The screenshot shows what the windows painted.
  int w = 0, h = 0, channels = 0;
  unsigned char* shot = stbi_load("Z:\\tmp\\tessaron-wine-ui-screenshot.png", &w, &h, &channels, 4);
  ASSERT_NE(shot, nullptr) << "no screenshot";
  ASSERT_EQ(w, 1920);
  const auto pixel = [&](int x, int y) {
    const unsigned char* p = shot + (static_cast<std::size_t>(y) * w + x) * 4;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(pixel(static_cast<int>(kBarAt.x) + 10, static_cast<int>(kBarAt.y) + 10), (std::vector<int>{204, 26, 26}));
  EXPECT_EQ(pixel(static_cast<int>(kBarAt.x) + 80, static_cast<int>(kBarAt.y) + 60), (std::vector<int>{51, 77, 204}));
  EXPECT_EQ(pixel(static_cast<int>(kGlassAt.x) + 25, static_cast<int>(kGlassAt.y) + 25),
            (std::vector<int>{26, 204, 51}));
  // Where the glass window painted nothing, the bar behind it shows.
  EXPECT_EQ(pixel(static_cast<int>(kGlassAt.x) + 60, static_cast<int>(kGlassAt.y) + 10),
            (std::vector<int>{204, 26, 26}));
  stbi_image_free(shot);
}

}  // namespace
}  // namespace tessaron::ui

// The Win32 host against real windows under Wine: window attributes and
// titles, a click delivered by xdotool through the X server, key presses,
// close requests, and a screenshot of the virtual display.
#include <windows.h>

#include <gtest/gtest.h>

#include <stb_image.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "ui/ui.h"
#include "ui/win32/win32_host.h"
#include "unix_command.h"

namespace tessaron::ui {
namespace {

using namespace std::chrono_literals;

using wine_test::run_unix;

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
struct Edited {
  std::string text;
};
using Msg = std::variant<Pressed, Tick, KeyEvent, Closed, Edited>;

constexpr const char* kBarTitle = "Tessaron Test Bar";
constexpr const char* kNormalTitle = "Tessaron Test Window";
constexpr const char* kGlassTitle = "Tessaron Test Glass";
constexpr const char* kFormTitle = "Tessaron Test Form";
const Point kFormAt{1000, 150};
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
  WindowId form;
  std::string text;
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

// A text input above a list of twenty 30-pixel rows in a 120-pixel viewport.
Element<Msg> form_view(const State& s) {
  auto rows = column<Msg>();
  for (int i = 0; i < 20; ++i) rows.push(space(Length::fill(), 30).id("row" + std::to_string(i)));
  return column<Msg>({text_input<Msg>("type here", s.text)
                          .on_input([](std::string t) { return Msg{Edited{std::move(t)}}; })
                          .height(30)
                          .id("input"),
                      scrollable(rows).height(120).id("list")})
      .width(Length::fill())
      .height(Length::fill());
}

Program<State, Msg> program() {
  Program<State, Msg> p;
  p.update = [](State& s, Msg m) -> Task<Msg> {
    if (auto* press = std::get_if<Pressed>(&m)) s.pressed.push_back(press->name);
    if (auto* key = std::get_if<KeyEvent>(&m)) s.keys.push_back(key->press);
    if (auto* closed = std::get_if<Closed>(&m)) s.closed.push_back(closed->id);
    if (auto* edited = std::get_if<Edited>(&m)) s.text = edited->text;
    if (std::holds_alternative<Tick>(m)) {
      ++s.tick;
      return s.script(s);
    }
    return {};
  };
  p.view = [](const State& s, WindowId id) -> Element<Msg> {
    if (id == s.bar) return bar_view();
    if (id == s.glass) return glass_view();
    if (id == s.form) return form_view(s);
    return container<Msg>(text("A normal window")).padding(20);
  };
  p.title = [](const State& s, WindowId id) -> std::string {
    if (id == s.bar) return kBarTitle;
    if (id == s.glass) return kGlassTitle;
    if (id == s.form) return kFormTitle;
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

  WindowSettings form;
  form.position = WindowPosition::at(kFormAt);
  form.size = {300, 150};
  form.decorations = false;
  auto [form_id, open_form] = window::open(form);

  b.state.bar = bar_id;
  b.state.normal = normal_id;
  b.state.glass = glass_id;
  b.state.form = form_id;
  b.task = Task<Msg>::batch({open_bar, open_normal, open_glass, open_form});
  return b;
}

std::string screen_point(Point window_origin, float dx, float dy) {
  return std::to_string(static_cast<int>(window_origin.x + dx)) + " " +
         std::to_string(static_cast<int>(window_origin.y + dy));
}

TEST(Win32Host, WindowsOpenWithTheirAttributesAndTitles) {
  Win32Host host;
  Boot b = boot();
  b.state.script = [](State&) -> Task<Msg> { return exit(); };
  Runtime<State, Msg> app(host, program(), std::move(b.state), std::move(b.task));
  const State& s = app.state();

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
  // Without composition (Wine) a transparent window is a layered one.
  EXPECT_EQ((GetWindowLongPtrW(glass, GWL_EXSTYLE) & WS_EX_LAYERED) != 0, !host.composition_enabled());
  EXPECT_FALSE(GetWindowLongPtrW(bar, GWL_EXSTYLE) & WS_EX_LAYERED);

  ASSERT_TRUE(host.run().ok());
  EXPECT_EQ(window_text(bar), L"Tessaron Test Bar");
  EXPECT_EQ(window_text(normal), L"Tessaron Test Window");
}

TEST(Win32Host, AProgramThatThrowsEndsTheLoopWithAnErrorAndTellsTheProgramFirst) {
  Win32Host host;
  std::vector<std::string> reported;
  // Once, with the exception's own text: the crash report's, written before the loop ends.
  host.report_failures_to([&](std::string_view what) {
    reported.emplace_back(what);
    EXPECT_EQ(reported.size(), 1u);
  });
  Boot b = boot();
  b.state.script = [](State&) -> Task<Msg> { throw std::runtime_error("broken update"); };
  Runtime<State, Msg> app(host, program(), std::move(b.state), std::move(b.task));
  const Status status = host.run();
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find("broken update"), std::string::npos) << status.error();
  EXPECT_EQ(reported, (std::vector<std::string>{"broken update"}));
}

TEST(Win32Host, ClicksKeysTypingWheelCloseRequestsAndPixelsOnTheScreen) {
  Win32Host host;
  Boot b = boot();
  b.state.script = [&host](State& s) -> Task<Msg> {
    const auto next = [&s] {
      ++s.step;
      s.step_started = s.tick;
    };
    const int waited = s.tick - s.step_started;
    if (s.tick > 300) return exit();  // 30 s: give up; the checks below report what is missing
    switch (s.step) {
      case 0:
        s.bar_handle = host.native_handle(s.bar);
        next();
        return {};
      case 1:
        // Before any click raises the bar above the glass window.
        run_unix("import -window root /tmp/tessaron-wine-ui-screenshot.png");
        next();
        return {};
      case 2:
        // The right-hand button of the bar, in screen coordinates.
        run_unix("xdotool mousemove " + screen_point(kBarAt, 40 + 100 + 40 + 50, 60) + " click 1");
        next();
        return {};
      case 3:
        if (!s.pressed.empty() || waited > 50) next();
        return {};
      case 4:
        // With the pointer over it (no window manager: focus follows the pointer), the bar takes the keyboard.
        run_unix("xdotool key ctrl+k && xdotool key ctrl");
        next();
        return {};
      case 5:
        if (!s.keys.empty() || waited > 30) next();
        return {};
      case 6:
        run_unix("xdotool mousemove " + screen_point(kFormAt, 100, 15) + " click 1 && xdotool type 'Wine!'");
        next();
        return {};
      case 7:
        if (s.text == "Wine!" || waited > 30) {
          // Characters beyond the keyboard map, as an input method delivers
          // them: one UTF-16 unit, then a surrogate pair.
          if (auto h = host.native_handle(s.form)) {
            const auto hwnd = reinterpret_cast<HWND>(*h);
            PostMessageW(hwnd, WM_CHAR, 0xE9, 0);
            PostMessageW(hwnd, WM_CHAR, 0xD83D, 0);
            PostMessageW(hwnd, WM_CHAR, 0xDE00, 0);
          }
          next();
        }
        return {};
      case 8:
        run_unix("xdotool mousemove " + screen_point(kFormAt, 100, 90) + " click 5 click 5");
        next();
        return {};
      case 9:
        if (waited > 10) next();
        return {};
      case 10:
        // The bar ignores close requests; the normal window closes.
        PostMessageW(reinterpret_cast<HWND>(*s.bar_handle), WM_CLOSE, 0, 0);
        if (auto h = host.native_handle(s.normal)) PostMessageW(reinterpret_cast<HWND>(*h), WM_CLOSE, 0, 0);
        next();
        return {};
      case 11:
        if (!s.closed.empty() || waited > 30) next();
        return {};
      default: return exit();
    }
  };

  Runtime<State, Msg> app(host, program(), std::move(b.state), std::move(b.task));
  const State& s = app.state();
  const HWND bar = FindWindowW(nullptr, L"Tessaron Test Bar");
  const HWND normal = FindWindowW(nullptr, L"Tessaron Test Window");
  ASSERT_TRUE(host.run().ok());

  EXPECT_EQ(s.pressed, std::vector<std::string>{"right"});
  ASSERT_FALSE(s.keys.empty());
  EXPECT_TRUE(s.keys.front().modifiers.control);
  EXPECT_EQ(s.keys.front().key, Key::of_character("k"));
  for (const auto& k : s.keys) EXPECT_FALSE(k.key.is_modifier());  // the lone Control never arrives
  EXPECT_EQ(s.text, "Wine!\xC3\xA9\xF0\x9F\x98\x80");              // é and U+1F600
  // Two wheel notches of three 20-pixel lines moved the list by 120 pixels.
  EXPECT_EQ(app.core().visible_bounds("row4"), (Rectangle{0, 30, 300, 30}));
  EXPECT_EQ(s.closed, std::vector<WindowId>{s.normal});
  EXPECT_TRUE(IsWindow(bar));
  EXPECT_FALSE(IsWindow(normal));

  // The screenshot shows what the windows painted.
  int w = 0, h = 0, channels = 0;
  unsigned char* shot = stbi_load("Z:\\tmp\\tessaron-wine-ui-screenshot.png", &w, &h, &channels, 4);
  ASSERT_NE(shot, nullptr) << "no screenshot";
  ASSERT_EQ(w, 1920);
  const auto pixel = [&](Point origin, int dx, int dy) {
    const unsigned char* p =
        shot + (static_cast<std::size_t>(origin.y + dy) * w + static_cast<std::size_t>(origin.x + dx)) * 4;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(pixel(kBarAt, 10, 10), (std::vector<int>{204, 26, 26}));
  EXPECT_EQ(pixel(kBarAt, 80, 60), (std::vector<int>{51, 77, 204}));
  EXPECT_EQ(pixel(kGlassAt, 25, 25), (std::vector<int>{26, 204, 51}));
  // Where the glass window painted nothing, the bar behind it shows.
  EXPECT_EQ(pixel(kGlassAt, 60, 10), (std::vector<int>{204, 26, 26}));
  stbi_image_free(shot);
}

// A send on another thread wakes the loop's thread through the host's message
// window: the program hears of it with no timer running.
TEST(Win32Host, AChannelSendFromAnotherThreadWakesTheLoop) {
  struct Woken {
    std::shared_ptr<Receiver<int>> inbox;
    std::vector<int> drained{};
    bool gave_up = false;
  };
  auto [sender, receiver] = make_channel<int>();
  Program<Woken, Msg> program;
  program.update = [](Woken& s, Msg m) -> Task<Msg> {
    if (std::holds_alternative<Tick>(m)) {
      s.gave_up = true;
      return exit();
    }
    // The message carries what was sent, taken from the channel on the loop's thread.
    if (const auto* pressed = std::get_if<Pressed>(&m)) {
      for (const char c : pressed->name) s.drained.push_back(c - '0');
    }
    // The two sends may wake it once or twice: it ends when both are in.
    return s.drained.size() < 2 ? Task<Msg>{} : exit();
  };
  program.view = [](const Woken&, WindowId) { return Element<Msg>(space(1, 1)); };
  program.subscription = [](const Woken& s) {
    // The timer only ends a loop the wake never reached.
    return Subscription<Msg>::batch({receive(s.inbox,
                                             [](std::vector<int> sent) {
                                               std::string digits;
                                               for (const int n : sent) digits += static_cast<char>('0' + n);
                                               return Msg{Pressed{digits}};
                                             }),
                                     every(30s, [](Instant) { return Msg{Tick{}}; })});
  };
  Win32Host host;
  Runtime<Woken, Msg> app(host, program, Woken{std::make_shared<Receiver<int>>(std::move(receiver))});
  std::thread later([sender = std::move(sender)] {
    std::this_thread::sleep_for(200ms);
    sender.send(4);
    sender.send(1);
  });
  ASSERT_TRUE(host.run().ok());
  later.join();
  EXPECT_FALSE(app.state().gave_up);
  EXPECT_EQ(app.state().drained, (std::vector<int>{4, 1}));
}

}  // namespace
}  // namespace tessaron::ui

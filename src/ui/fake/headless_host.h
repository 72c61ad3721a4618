#pragma once
// A host without a screen: windows are records, time moves only when told,
// input is scripted, and frames can be written as PNG files. For tests and
// previews.
//
//   ui::HeadlessHost host;
//   ui::Runtime<State, Message> app(host, program, State{}, boot_task);
//   host.click(window, {20, 30});
//   host.advance(std::chrono::milliseconds(250));
//   host.save_png(window, "frame.png");

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "ui/backend.h"
#include "ui/events.h"
#include "ui/runtime.h"

namespace tessaron::ui {

// The fallback sans-serif face of native builds (package fonts-dejavu-core).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class HeadlessHost final : public Host {
 public:
  // What the runtime did to a window, as the platform would have seen it.
  struct WindowRecord {
    WindowSettings settings;  // as opened
    std::string title;
    Size size;
    std::optional<Point> position;
    WindowLevel level = WindowLevel::Normal;
    bool open = true;
    int focus_requests = 0;
    bool shown = true;
    std::optional<Rectangle> clip;
    std::uint64_t presents = 0;
    Canvas last_frame;
  };
  // A popup menu the program opened, until the test closes it.
  struct MenuRecord {
    WindowId window;
    std::vector<MenuItem> items;
  };

  // Draws with `faces`, or with the default font file when none are given.
  explicit HeadlessHost(std::vector<std::unique_ptr<GlyphRasterizer>> faces = {});
  ~HeadlessHost() override;

  WindowBackend& backend() override;
  const Clock& clock() const override;
  Fonts& fonts() override { return fonts_; }
  void attach(RuntimeCore* runtime) override { runtime_ = runtime; }
  // Any thread may call it; the wake waits in a queue for deliver_wakes().
  std::function<void()> wake_function() override;

  // Pointer and keyboard, in window coordinates.
  void move_to(WindowId window, Point p);
  void leave(WindowId window);
  // `clicks` 2: the second press of a double click, as the system reports it.
  void press(WindowId window, MouseButton button = MouseButton::Left, int clicks = 1);
  void release(WindowId window, MouseButton button = MouseButton::Left);
  void click(WindowId window, Point p);
  // Two clicks at p that the system takes for a double click: an ordinary
  // click, then a press reported with two clicks, and its release.
  void double_click(WindowId window, Point p);
  void right_click(WindowId window, Point p);
  // Positive dy turns the wheel away from the user (content moves down).
  void wheel(WindowId window, Point p, float dy, float dx = 0);
  // Presses at `from`, moves in `steps` even steps to `to` and releases there.
  void drag(WindowId window, Point from, Point to, int steps = 8);
  void key(WindowId window, KeyPress press);
  void type(WindowId window, std::string text);
  void focus_lost(WindowId window);
  // The user asks to close the window (its close button, Alt+F4).
  void request_close(WindowId window);
  // The user resizes the window.
  void user_resize(WindowId window, Size size);
  void send(WindowEvent event);
  // The in-memory clipboard: what a paste into a text input inserts, and
  // where a copy puts its text.
  void set_clipboard(std::string text);
  const std::string& clipboard() const;
  // How far the pointer may move either side of a press before it drags; 4 unless set.
  void set_drag_threshold(float pixels);
  // The popup menu open now, as the program asked for it; nothing when none is.
  const std::optional<MenuRecord>& open_menu() const;
  // Closes the open menu as a person would: choosing the item at `index`
  // (the platform lets no one choose a disabled item or a separator, which
  // the runtime ignores), or dismissing it. Nothing when no menu is open.
  void choose_menu_item(std::size_t index);
  void dismiss_menu();

  // Hands the wakes other threads queued to the runtime, as a platform's
  // event loop would; the clock does not move. False when none was queued.
  bool deliver_wakes();

  // Moves the clock forward, firing every timer at its due time on the way.
  // Queued wakes are delivered first and after each timer, as a waiting loop
  // takes them before its next timer.
  void advance(Duration duration);
  Instant now() const;

  const WindowRecord* window(WindowId id) const;
  std::vector<WindowId> open_windows() const;
  // Every platform call in order, e.g. "open 1", "resize 1 200x1080", "title 1 Tessaron Shelf",
  // "capture 1 on", "clipboard", "menu 1".
  const std::vector<std::string>& calls() const;
  bool exited() const;
  std::uint64_t presents() const;

  Status save_png(WindowId window, const std::filesystem::path& path) const;

 private:
  class Backend;
  class ManualClock;

  // Wakes queued by other threads; shared with the functions handed out.
  void close_menu(std::optional<std::size_t> chosen);

  std::shared_ptr<std::atomic<int>> queued_wakes_ = std::make_shared<std::atomic<int>>(0);
  std::unique_ptr<ManualClock> clock_;
  std::unique_ptr<Backend> backend_;
  Fonts fonts_;
  RuntimeCore* runtime_ = nullptr;
};

}  // namespace tessaron::ui

#pragma once
// The platform boundary of the toolkit: what the runtime asks of a windowing
// system, and the clock it reads. The Win32 host and the headless host
// implement it; the runtime makes every decision.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "ui/canvas.h"
#include "ui/geometry.h"
#include "ui/menu.h"
#include "ui/subscription.h"
#include "ui/text.h"
#include "ui/window.h"

namespace tessaron::ui {

class WindowBackend {
 public:
  WindowBackend() = default;
  virtual ~WindowBackend() = default;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // False when the platform cannot create the window.
  virtual bool open(WindowId id, const WindowSettings& settings) = 0;
  virtual void close(WindowId id) = 0;
  virtual void set_title(WindowId id, const std::string& title) = 0;
  virtual void resize(WindowId id, Size size) = 0;
  virtual void move(WindowId id, Point position) = 0;
  virtual void set_level(WindowId id, WindowLevel level) = 0;
  virtual void focus(WindowId id) = 0;
  // Shown without taking the activation, or hidden.
  virtual void set_shown(WindowId id, bool shown) = 0;
  // The window draws and takes clicks only inside `area` (desktop pixels), or everywhere.
  virtual void clip(WindowId id, std::optional<Rectangle> area) = 0;
  // Shows a new frame; the canvas stays valid until the next present or close.
  virtual void present(WindowId id, const Canvas& frame) = 0;
  virtual std::optional<std::int64_t> native_handle(WindowId id) const = 0;
  // Ends the event loop once the current event is handled.
  virtual void exit() = 0;
  // The text on the clipboard, for pasting into a text input; empty when none.
  virtual std::string clipboard_text() const = 0;
  // Puts text on the clipboard (a text input's Copy and Cut).
  virtual void set_clipboard_text(const std::string& text) = 0;
  // How far the pointer may move either side of a press, across and down,
  // before the press becomes a drag: the system's setting.
  virtual Size drag_threshold() const = 0;
  // While an item is dragged the window keeps the pointer, so a release
  // outside it still ends the drag; false gives it back once the button is up.
  virtual void capture_pointer(WindowId id, bool captured) = 0;
  // Opens a popup menu of `items` at the pointer, owned by the window, and
  // reports MenuClosed to it when the menu closes. The menu shows once the
  // runtime's current round is over: a menu waits in a loop of its own,
  // which must not run the program in the middle of an update. The runtime
  // asks for one menu at a time.
  virtual void show_menu(WindowId id, const std::vector<MenuItem>& items) = 0;
};

class RuntimeCore;

// A windowing system with its clock and fonts, which delivers its events to
// one attached runtime.
class Host {
 public:
  Host() = default;
  virtual ~Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  virtual WindowBackend& backend() = 0;
  virtual const Clock& clock() const = 0;
  virtual Fonts& fonts() = 0;
  virtual void attach(RuntimeCore* runtime) = 0;
  // A function any thread may call without blocking: the host then calls the
  // attached runtime's wake() on its own thread, soon. It stays safe to call
  // after the host is gone (it does nothing then).
  virtual std::function<void()> wake_function() = 0;
};

}  // namespace tessaron::ui

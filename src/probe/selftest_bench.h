#pragma once
// What `tessaron-probe selftest` needs of the machine beyond the program's own
// platform interfaces: windows of its own in known colours, the screen's
// pixels read back, key presses as a person makes them, the work area, and the
// facts a bug report wants.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/geometry.h"
#include "core/records.h"

namespace tessaron {

struct Colour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

class SelfTestBench {
 public:
  SelfTestBench() = default;
  SelfTestBench(const SelfTestBench&) = delete;
  SelfTestBench& operator=(const SelfTestBench&) = delete;
  virtual ~SelfTestBench() = default;

  // DwmIsCompositionEnabled.
  virtual bool composition_enabled() = 0;
  // A plain top-level window of this thread at `rect` (screen pixels), filled
  // with `colour`, shown without taking the foreground; nothing when it cannot be made.
  virtual std::optional<WindowHandle> open_window(Rect rect, Colour colour, std::u16string_view title) = 0;
  virtual void close_window(WindowHandle window) = 0;
  // ShowWindow with SW_MAXIMIZE, and IsZoomed.
  virtual void maximise(WindowHandle window) = 0;
  virtual bool is_maximised(WindowHandle window) = 0;
  // Presses and releases the combination as a person would (SendInput); false when the system took none of it.
  virtual bool press(std::uint32_t modifiers, std::uint32_t key) = 0;
  // Runs this thread's messages for a while, so its windows, the compositor
  // and the shell catch up.
  virtual void pump(std::chrono::milliseconds how_long) = 0;
  // The colour the screen shows at a point; nothing when it cannot be read.
  virtual std::optional<Colour> screen_pixel(Point at) = 0;
  // The work area of the monitor whose rectangle this is (rcWork); nothing when it cannot be read.
  virtual std::optional<Rect> work_area(Rect monitor) = 0;
  // "10.0.22631", as the system reports itself.
  virtual std::string windows_version() = 0;
  // Whether this process runs elevated (as administrator); nothing when it cannot be told.
  virtual std::optional<bool> elevated() = 0;
};

}  // namespace tessaron

#pragma once
// Windows as the program sees them: ids and the attributes they open with.

#include <atomic>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/rgba_image.h"
#include "ui/geometry.h"

namespace tessaron::ui {

class WindowId {
 public:
  constexpr WindowId() = default;
  constexpr explicit WindowId(std::uint64_t value) : value_(value) {}

  // A fresh id, never handed out before in this process.
  static WindowId unique() {
    static std::atomic<std::uint64_t> next{1};
    return WindowId(next.fetch_add(1));
  }

  constexpr std::uint64_t value() const { return value_; }
  // NOLINTNEXTLINE(modernize-use-nullptr): the defaulted comparison has no pointer in it
  friend constexpr auto operator<=>(const WindowId&, const WindowId&) = default;

 private:
  std::uint64_t value_ = 0;
};

enum class WindowLevel : std::uint8_t { Normal, AlwaysOnTop, AlwaysOnBottom };

struct WindowPosition {
  enum class Kind : std::uint8_t { Default, Centered, Specific };
  Kind kind = Kind::Default;
  Point point;  // Specific: the outer top-left corner on the desktop

  static WindowPosition system_default() { return {}; }
  static WindowPosition centered() { return {Kind::Centered, {}}; }
  static WindowPosition at(Point p) { return {Kind::Specific, p}; }

  friend bool operator==(const WindowPosition&, const WindowPosition&) = default;
};

// Positions and sizes of windows are the platform's pixels; a view is laid out
// in layout units, `scale` pixels each (the display's DPI / 96), so a program
// drawn for 96 DPI keeps its proportions and its text stays sharp elsewhere.
struct WindowSettings {
  WindowPosition position;
  Size size{1024, 768};  // of the drawable (client) area, in pixels
  float scale = 1;
  std::optional<Size> min_size;
  std::optional<Size> max_size;
  bool visible = true;
  bool resizable = true;
  bool decorations = true;  // frame and caption
  // Pixels the view leaves clear show what lies behind the window.
  bool transparent = false;
  WindowLevel level = WindowLevel::Normal;
  std::optional<RgbaImage> icon;
  bool accepts_file_drops = false;
  bool shown_in_taskbar = true;
  bool shadow = false;  // of an undecorated window
  // False: the close button and Alt+F4 do nothing; only the program closes it.
  bool close_on_request = true;
};

}  // namespace tessaron::ui

template <>
struct std::hash<tessaron::ui::WindowId> {
  std::size_t operator()(const tessaron::ui::WindowId& id) const noexcept {
    return std::hash<std::uint64_t>{}(id.value());
  }
};

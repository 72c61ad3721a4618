#pragma once
// What a host reports to the runtime about its windows.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/geometry.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace tessaron::ui {

enum class MouseButton : std::uint8_t { Left, Right, Middle };

struct CursorMoved {
  Point position;  // window coordinates
};
struct CursorLeft {};
struct ButtonPressed {
  MouseButton button = MouseButton::Left;
  // 2 for the second press of a double click, as the system counts them.
  int clicks = 1;
};
struct ButtonReleased {
  MouseButton button = MouseButton::Left;
};
// In pixels. Positive dy: the wheel turned away from the user, so the content
// moves down and earlier parts come into view.
struct WheelScrolled {
  float dx = 0;
  float dy = 0;
};
struct KeyPressed {
  KeyPress press;
};
// Characters typed, as UTF-8, after the keyboard layout has done its work.
struct TextEntered {
  std::string text;
};
struct CloseRequested {};
struct Resized {
  Size size;
};
struct Moved {
  Point position;
};
struct FocusLost {};
struct FilesDropped {
  std::vector<std::filesystem::path> paths;
};
// The window now shows on a display of another scale (pixels per layout unit,
// 1 at 96 DPI); the system suggests a rectangle of the same layout size there.
struct ScaleChanged {
  float scale = 1;
  Rectangle suggested;
};
// Not about one window: the displays changed (added, removed, resized), or the
// compositor restarted. The host reports it on any window.
struct DisplaysChanged {};
struct CompositionChanged {};
// The popup menu the program opened over the window (ui::popup_menu) closed:
// the index of the item chosen, or nothing when it was dismissed.
struct MenuClosed {
  std::optional<std::size_t> chosen;
};

using WindowEventData = std::variant<CursorMoved, CursorLeft, ButtonPressed, ButtonReleased, WheelScrolled, KeyPressed,
                                     TextEntered, CloseRequested, Resized, Moved, FocusLost, FilesDropped, ScaleChanged,
                                     DisplaysChanged, CompositionChanged, MenuClosed>;

struct WindowEvent {
  WindowId window;
  WindowEventData data;
};

}  // namespace tessaron::ui

#pragma once
// The shell's bars as Microsoft documents them, with a taskbar already
// registered: what each call answers, and the work area the bars leave.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/app_bar.h"

namespace tessaron {

class FakeAppBarHost final : public AppBarHost {
 public:
  // The taskbar may sit at any of the four edges; the shelf never docks at the bottom.
  enum class Edge : std::uint8_t { Left, Top, Right, Bottom };

  // A monitor with a taskbar reserving `taskbar` at `edge` (no taskbar: none).
  explicit FakeAppBarHost(Rect monitor, std::optional<std::pair<Edge, Rect>> taskbar = std::nullopt);

  bool add(WindowHandle bar) override;
  Rect query_position(WindowHandle bar, DockPosition edge, Rect proposed) override;
  Rect set_position(WindowHandle bar, DockPosition edge, Rect rect) override;
  bool set_auto_hide(WindowHandle bar, DockPosition edge, Rect monitor, bool on) override;
  void remove(WindowHandle bar) override;

  // The taskbar moves (what a person dragging it does); the shell then tells
  // every bar with ABN_POSCHANGED.
  void move_taskbar(Edge edge, Rect rect);
  // Another program's bar hides at `edge`.
  void add_auto_hide_bar(DockPosition edge);

  // The monitor less every strip reserved by a bar that does not hide.
  Rect work_area() const;
  bool registered(WindowHandle bar) const { return bars_.contains(bar); }
  std::optional<DockPosition> hides_at(WindowHandle bar) const;

 private:
  struct Bar {
    std::optional<Edge> edge;  // none until placed
    Rect rect;
    bool auto_hide = false;
  };
  Rect beside_others(WindowHandle bar, DockPosition edge, Rect rect) const;

  Rect monitor_;
  std::map<WindowHandle, Bar> bars_;
  static constexpr WindowHandle kTaskbar = -1;
  static constexpr WindowHandle kOtherHidingBar = -2;
};

}  // namespace tessaron

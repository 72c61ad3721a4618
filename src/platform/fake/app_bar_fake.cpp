#include "platform/fake/app_bar_fake.h"

#include <algorithm>

namespace tessaron {
namespace {

using Edge = FakeAppBarHost::Edge;

Edge fake_edge_of(DockPosition dock) {
  switch (dock) {
    case DockPosition::Left: return Edge::Left;
    case DockPosition::Right: return Edge::Right;
    case DockPosition::Top: break;
  }
  return Edge::Top;
}

bool across(Edge edge) { return edge == Edge::Top || edge == Edge::Bottom; }

struct Edges {
  int left, top, right, bottom;

  explicit Edges(const Rect& r) : left(r.x), top(r.y), right(r.x + r.width), bottom(r.y + r.height) {}
  Rect rect() const { return {left, top, right - left, bottom - top}; }

  // Leaves `strip`, a bar's at `edge`, to the bar: this side moves off it.
  void give_up(Edge edge, const Rect& strip) {
    const Edges s(strip);
    switch (edge) {
      case Edge::Left: left = std::max(left, s.right); break;
      case Edge::Right: right = std::min(right, s.left); break;
      case Edge::Top: top = std::max(top, s.bottom); break;
      case Edge::Bottom: bottom = std::min(bottom, s.top); break;
    }
  }
};

}  // namespace

FakeAppBarHost::FakeAppBarHost(Rect monitor, std::optional<std::pair<Edge, Rect>> taskbar) : monitor_(monitor) {
  if (taskbar) bars_[kTaskbar] = Bar{taskbar->first, taskbar->second, false};
}

// ABM_NEW fails for a window that is a bar already.
bool FakeAppBarHost::add(WindowHandle bar) { return bars_.emplace(bar, Bar{}).second; }

Rect FakeAppBarHost::query_position(WindowHandle bar, DockPosition edge, Rect proposed) {
  return beside_others(bar, edge, proposed);
}

// ABM_SETPOS adjusts as ABM_QUERYPOS does, then reserves the adjusted strip.
Rect FakeAppBarHost::set_position(WindowHandle bar, DockPosition edge, Rect rect) {
  const auto it = bars_.find(bar);
  if (it == bars_.end()) return rect;
  const Rect granted = beside_others(bar, edge, rect);
  it->second = Bar{fake_edge_of(edge), granted, false};
  return granted;
}

// One bar may hide at each edge of a monitor; a second one is refused.
bool FakeAppBarHost::set_auto_hide(WindowHandle bar, DockPosition edge, Rect, bool on) {
  const auto it = bars_.find(bar);
  if (it == bars_.end()) return false;
  if (!on) {
    if (it->second.auto_hide && it->second.edge == fake_edge_of(edge)) it->second = Bar{};
    return true;
  }
  for (const auto& [handle, other] : bars_) {
    if (handle != bar && other.auto_hide && other.edge == fake_edge_of(edge)) return false;
  }
  it->second = Bar{fake_edge_of(edge), {}, true};
  return true;
}

void FakeAppBarHost::remove(WindowHandle bar) { bars_.erase(bar); }

void FakeAppBarHost::move_taskbar(Edge edge, Rect rect) { bars_[kTaskbar] = Bar{edge, rect, false}; }

void FakeAppBarHost::add_auto_hide_bar(DockPosition edge) {
  bars_[kOtherHidingBar] = Bar{fake_edge_of(edge), {}, true};
}

std::optional<DockPosition> FakeAppBarHost::hides_at(WindowHandle bar) const {
  const auto it = bars_.find(bar);
  if (it == bars_.end() || !it->second.auto_hide || !it->second.edge) return std::nullopt;
  switch (*it->second.edge) {
    case Edge::Left: return DockPosition::Left;
    case Edge::Right: return DockPosition::Right;
    default: return DockPosition::Top;
  }
}

// The work area is the monitor less the strips of the bars that do not hide.
Rect FakeAppBarHost::work_area() const {
  Edges area(monitor_);
  for (const auto& [handle, bar] : bars_) {
    if (!bar.auto_hide && bar.edge) area.give_up(*bar.edge, bar.rect);
  }
  return area.rect();
}

// The system moves a proposed strip off the strips of the bars placed before
// it: inward past a bar at the same edge, and short of a bar across its ends.
Rect FakeAppBarHost::beside_others(WindowHandle bar, DockPosition dock, Rect rect) const {
  const Edge edge = fake_edge_of(dock);
  Edges strip(rect);
  for (const auto& [handle, other] : bars_) {
    if (handle == bar || other.auto_hide || !other.edge) continue;
    if (*other.edge == edge || across(*other.edge) != across(edge)) strip.give_up(*other.edge, other.rect);
  }
  return strip.rect();
}

}  // namespace tessaron

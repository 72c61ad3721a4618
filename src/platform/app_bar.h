#pragma once
// The shell's application desktop toolbars: a bar registered with the system
// keeps maximised windows beside it, out of the strip it reserves along an
// edge. The calls are the shell's, one to one.

#include <optional>

#include "core/geometry.h"
#include "core/records.h"

namespace tessaron {

class AppBarHost {
 public:
  AppBarHost() = default;
  AppBarHost(const AppBarHost&) = delete;
  AppBarHost& operator=(const AppBarHost&) = delete;
  virtual ~AppBarHost() = default;

  // ABM_NEW: `bar` becomes a bar; false when it is one already or the shell refuses.
  virtual bool add(WindowHandle bar) = 0;
  // ABM_QUERYPOS: `proposed` as the system lets the bar have it beside the others.
  virtual Rect query_position(WindowHandle bar, DockPosition edge, Rect proposed) = 0;
  // ABM_SETPOS: reserves the strip; the answer is what the system gave.
  virtual Rect set_position(WindowHandle bar, DockPosition edge, Rect rect) = 0;
  // ABM_SETAUTOHIDEBAREX on `monitor`: false when another bar hides at that edge.
  virtual bool set_auto_hide(WindowHandle bar, DockPosition edge, Rect monitor, bool on) = 0;
  // ABM_REMOVE: the strip is given back.
  virtual void remove(WindowHandle bar) = 0;
};

}  // namespace tessaron
